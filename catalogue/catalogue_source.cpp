/*
 * Finds the catalogue's working SQLite store and creates it when it is missing, opening it
 * afterwards as a FeatureStore. A missing store is made either by copying a shipped store or by
 * importing the Access table standard. Both ways write a .partial file beside the store and rename
 * it into place only when it is whole, so the store path holds a complete file or nothing.
 */
#include "catalogue/catalogue_source.h"

#include "catalogue/access_import.h"

namespace navisaz {

namespace fs = std::filesystem;

std::unique_ptr<FeatureStore> OpenCatalogue(const fs::path& accessFile,
                                            const ImportProgress& progress) {
    // The store sits beside the Access file and there is no shipped store, so a missing store can
    // only be imported.
    return OpenCatalogue(CatalogueLocation{accessFile, WorkingStoreFor(accessFile), {}}, progress);
}

CatalogueLocation LocateCatalogue(const fs::path& installFolder, const fs::path& userFolder) {
    const fs::path here = CatalogueAccessFile();
    std::error_code error;
    // A current folder holding either the Access file or its store wins over the install folder.
    if (fs::exists(here, error) || fs::exists(WorkingStoreFor(here), error))
        return {here, WorkingStoreFor(here), {}};
    const fs::path installed = installFolder / here;
    // Only the store's file name is kept, so the user's copy sits directly in userFolder.
    return {installed, userFolder / WorkingStoreFor(here).filename(), WorkingStoreFor(installed)};
}

std::unique_ptr<FeatureStore> OpenCatalogue(const CatalogueLocation& location,
                                            const ImportProgress& progress) {
    const fs::path& accessFile = location.accessFile;
    const fs::path& store = location.store;
    std::error_code error;
    if (!fs::exists(store, error) && !location.shippedStore.empty() &&
        fs::exists(location.shippedStore, error)) {
        // Copied whole beside the user's store first, so that a failed copy leaves no store.
        fs::create_directories(store.parent_path(), error);
        fs::path partial = store;
        partial += ".partial";
        // A leftover .partial from an interrupted run is cleared first, since copy_file by default
        // fails when the target already exists.
        fs::remove(partial, error);
        if (!fs::copy_file(location.shippedStore, partial, error)) {
            throw CatalogueError("cannot copy the catalogue to " + store.string() + ": " +
                                 error.message());
        }
        fs::rename(partial, store);
    }
    if (!fs::exists(store, error)) {
        if (!fs::exists(accessFile, error)) {
            throw CatalogueError("the catalogue database " + accessFile.string() +
                                 " was not found");
        }
        // Imported once into a file beside the store, which takes its place only when whole.
        fs::create_directories(store.parent_path(), error);
        // For example, a store named x.sqlite is built as x.sqlite.partial.
        fs::path partial = store;
        partial += ".partial";
        fs::remove(partial);
        try {
            ImportAccessTable(accessFile, "standard", partial, progress);
            const FeatureStore check(partial);  // has every column the window needs
        } catch (const std::exception& error) {
            fs::remove(partial);
            throw CatalogueError(std::string("cannot import the catalogue: ") + error.what());
        }
        fs::rename(partial, store);
    }
    return std::make_unique<FeatureStore>(store);
}

}  // namespace navisaz
