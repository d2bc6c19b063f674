#pragma once

// Where the catalogue window's data comes from: the working SQLite store beside the Access file,
// made from that file once when only the Access file exists. The Access file is never written.

#include <filesystem>
#include <functional>
#include <memory>

#include "catalogue/feature_store.h"

namespace navisaz {

// Rows done, rows in all.
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

std::unique_ptr<FeatureStore> OpenCatalogue(const std::filesystem::path& accessFile,
                                            const ImportProgress& progress = {});

// Where the catalogue is. Started in a folder that holds CADSupport with the catalogue (the
// build's bin/, as scripts/run starts it) the program takes that one, its store beside the Access
// file. Otherwise it takes the install folder's, which a user may not write (/usr/lib/navisaz):
// the working store is then the user's own copy in userFolder, made the first time from the store
// the install folder ships, or imported from its Access file.
struct CatalogueLocation {
    std::filesystem::path accessFile;
    std::filesystem::path store;         // the working store
    std::filesystem::path shippedStore;  // copied into store while store is missing; may be empty
};
CatalogueLocation LocateCatalogue(const std::filesystem::path& installFolder,
                                  const std::filesystem::path& userFolder);
std::unique_ptr<FeatureStore> OpenCatalogue(const CatalogueLocation& location,
                                            const ImportProgress& progress = {});

}  // namespace navisaz
