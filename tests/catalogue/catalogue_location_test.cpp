// Where the catalogue window finds its data: CADSupport of the current folder when it holds the
// catalogue, the install folder's otherwise, worked on in the user's own copy so that the
// installed files stay as shipped.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "catalogue/catalogue_source.h"
#include "catalogue_fixture.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;

// Reads a whole file as raw bytes, so that a file can be compared before and after a run.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// SetUp closes the fixture's store, then moves its file into the install folder's CADSupport, so
// that this is the only copy. Each test then runs from a separate folder, where a relative
// CADSupport is looked up.
class CatalogueLocationTest : public testing::CatalogueFixture {
  protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        store.reset();
        fs::create_directories(install / "CADSupport");
        fs::rename(file, install / "CADSupport" / "standard_ZAMINI.sqlite");
        fs::create_directories(elsewhere);
        previous = fs::current_path();
        fs::current_path(elsewhere);
    }
    // The working folder is restored before the base teardown removes the test folders.
    void TearDown() override {
        fs::current_path(previous);
        CatalogueFixture::TearDown();
    }

    // Install, user data and working folder all sit under the fixture's temporary folder.
    fs::path install = folder / "usr" / "lib" / "navisaz";
    fs::path user = folder / "home" / "data";
    fs::path elsewhere = folder / "home" / "drawings";
    fs::path previous;
};

// A catalogue in the working folder's CADSupport is used where it is, through relative paths. No
// shipped store is recorded, so nothing is copied.
TEST_F(CatalogueLocationTest, TheCurrentFoldersCatalogueComesFirst) {
    fs::create_directories(elsewhere / "CADSupport");
    fs::copy_file(install / "CADSupport" / "standard_ZAMINI.sqlite",
                  elsewhere / "CADSupport" / "standard_ZAMINI.sqlite");
    const CatalogueLocation location = LocateCatalogue(install, user);
    EXPECT_EQ(location.accessFile, fs::path("CADSupport") / "standard_ZAMINI.mdb");
    EXPECT_EQ(location.store, fs::path("CADSupport") / "standard_ZAMINI.sqlite");
    EXPECT_TRUE(location.shippedStore.empty());
}

// With no catalogue in the working folder, the store points into the user folder and shippedStore
// to the installed file. Opening the catalogue works on the user's copy.
TEST_F(CatalogueLocationTest, TheInstalledCatalogueIsWorkedOnInTheUsersCopy) {
    const fs::path shipped = install / "CADSupport" / "standard_ZAMINI.sqlite";
    const std::string asShipped = Bytes(shipped);
    const CatalogueLocation location = LocateCatalogue(install, user);
    EXPECT_EQ(location.accessFile, install / "CADSupport" / "standard_ZAMINI.mdb");
    EXPECT_EQ(location.store, user / "standard_ZAMINI.sqlite");
    EXPECT_EQ(location.shippedStore, shipped);
    {
        // The store is closed at the end of this block, before the shipped bytes and the partial
        // file are checked.
        std::unique_ptr<FeatureStore> opened = OpenCatalogue(location);
        EXPECT_EQ(opened->Features().size(), std::size(testing::FixtureFeatures));
        opened->SetIsExist(2, true);
    }
    EXPECT_EQ(Bytes(shipped), asShipped);
    EXPECT_FALSE(fs::exists(user / "standard_ZAMINI.sqlite.partial"));
    // The next run goes on with the user's copy.
    std::unique_ptr<FeatureStore> again = OpenCatalogue(LocateCatalogue(install, user));
    EXPECT_TRUE(again->Feature(2)->isExist);
    EXPECT_EQ(again->file(), user / "standard_ZAMINI.sqlite");
}

// The error must name the mdb file, and a failed open must leave no user copy behind.
TEST_F(CatalogueLocationTest, NoCatalogueAnywhereIsReported) {
    fs::remove(install / "CADSupport" / "standard_ZAMINI.sqlite");
    try {
        OpenCatalogue(LocateCatalogue(install, user));
        ADD_FAILURE() << "opened a catalogue that is not there";
    } catch (const CatalogueError& error) {
        EXPECT_NE(std::string(error.what()).find("standard_ZAMINI.mdb was not found"),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(user / "standard_ZAMINI.sqlite"));
}

}  // namespace
}  // namespace navisaz
