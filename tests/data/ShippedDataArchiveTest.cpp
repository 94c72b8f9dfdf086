// The game's loaders over the shipped data packed into an in-memory archive, as a phone's package holds it:
// every file is read and every folder listed through the archive alone, with the same results as from the
// data folder, and the committed index lists each folder as the file system does.
#include "engine/data/DataIndex.h"
#include "engine/data/DataReader.h"
#include "engine/data/MemoryArchive.h"
#include "engine/data/PlatformFiles.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"
#include "game/boat/BoatVisualData.h"
#include "game/level/LevelFile.h"
#include "game/services/SoundLibrary.h"
#include "game/view/CameraPreset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using engine::LogLevel;
using testsupport::LogCapture;

namespace {

const std::filesystem::path DATA = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";

// Every file under data/, by its path from the data folder, except `leftOut`.
engine::MemoryArchive PackData(const std::string& leftOut = "") {
    engine::MemoryArchive archive;
    const engine::FileSource& platform = engine::FileSource::Platform();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DATA)) {
        if (!entry.is_regular_file()) continue;
        // Archive keys are relative and use forward slashes on every platform, as in
        // "sounds/clips/ui_click.ogg". The loaders ask for files in the same form.
        const std::string key = entry.path().lexically_relative(DATA).generic_string();
        // The name left out is compared with the finished key, so it must be written in exactly
        // that form. One that matches no file leaves the archive complete.
        if (key == leftOut) continue;
        engine::FileRead read = platform.Read(entry.path().string(), 64u * 1024u * 1024u);
        EXPECT_TRUE(read.Ok()) << key;
        // The bytes are moved into the archive, so nothing may use them from `read` after this.
        archive.Add(key, std::move(read.bytes));
    }
    return archive;
}

// Takes lists of pointers as well as lists of values. The requires test picks the branch at
// compile time and the other is discarded, which matters because item->name would not compile for
// a plain struct, nor item.name for a pointer.
template <typename T> std::vector<std::string> NamesOf(const std::vector<T>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) {
        if constexpr (requires { item->name; }) {
            names.push_back(item->name);
        } else {
            names.push_back(item.name);
        }
    }
    return names;
}

} // namespace

TEST(ShippedDataArchive, EveryLoaderReadsTheArchiveAsItReadsTheDataFolder) {
    const engine::MemoryArchive archive = PackData();
    // Capturing starts after packing and stays on to the end, so the counts at the bottom cover
    // each loader below, those reading the folder included.
    LogCapture log;

    engine::ModelLibrary folderModels(DATA / "models");
    engine::ModelLibrary archiveModels("models", archive);
    // Two empty lists would compare equal, so each comparison in this test is preceded by a check
    // that the archive gave something.
    ASSERT_FALSE(archiveModels.Names().empty());
    EXPECT_EQ(archiveModels.Names(), folderModels.Names());
    EXPECT_EQ(archiveModels.Palette().SlotNames(), folderModels.Palette().SlotNames());
    for (const std::string& name : archiveModels.Names())
        EXPECT_NE(archiveModels.Get(name), nullptr) << name;

    const auto skins = game::BoatVisualData::LoadFolder("skins", &archiveModels, archive);
    ASSERT_FALSE(skins.empty());
    // Names are compared as ordered lists, so the archive must also yield the skins in the same
    // order as the folder.
    EXPECT_EQ(NamesOf(skins), NamesOf(game::BoatVisualData::LoadFolder(DATA / "skins", &folderModels)));
    for (const auto& skin : skins)
        EXPECT_TRUE(skin->prefabBoat.IsValid()) << skin->name;

    const auto cameras = game::CameraPreset::LoadFolder("cameras", archive);
    ASSERT_FALSE(cameras.empty());
    EXPECT_EQ(NamesOf(cameras), NamesOf(game::CameraPreset::LoadFolder(DATA / "cameras")));

    game::SoundLibrary archiveSounds("", archive);
    ASSERT_FALSE(archiveSounds.Names().empty());
    EXPECT_EQ(archiveSounds.Names(), game::SoundLibrary(DATA).Names());
    for (const std::string& name : archiveSounds.Names()) {
        const game::SoundEffect* effect = archiveSounds.Find(name);
        ASSERT_NE(effect, nullptr) << name;
        for (const auto& clip : effect->clips)
            EXPECT_NE(clip, nullptr) << name;
    }

    // Counts the levels that were visited. If both lists were empty the inner loop would never
    // run, and only this count would show it.
    int levels = 0;
    for (const char* list : {"levels/main.json", "levels/tutorial.json"}) {
        engine::DataReader reader(list);
        const auto root = reader.ReadFile(list, archive);
        ASSERT_TRUE(root.has_value()) << list;
        for (const auto& file : root->at("levels")) {
            // The lists name their files relative to the levels folder, so the prefix is needed to
            // form the archive key.
            const std::string path = "levels/" + file.get<std::string>();
            EXPECT_TRUE(game::LevelFile::Load(path, path, archive).has_value()) << path;
            ++levels;
        }
    }
    EXPECT_GT(levels, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

TEST(ShippedDataArchive, AFileMissingFromTheArchiveIsReportedByName) {
    const engine::MemoryArchive archive = PackData("sounds/clips/ui_click.ogg");
    LogCapture log;
    game::SoundLibrary sounds("", archive);
    const game::SoundEffect* click = sounds.Find("ui_click");
    // The effect is still found when its clip is missing. The clip keeps its place in the list as
    // a null pointer, so code that walks the clips must allow for null.
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->clips.size(), 1u);
    EXPECT_EQ(click->clips[0], nullptr);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "sounds/clips/ui_click.ogg: the file cannot be read (file not found)"),
        1)
        << log.Dump();
}

TEST(ShippedDataArchive, TheCommittedIndexListsEveryDataFolderAsTheFileSystemDoes) {
    const engine::PlatformFiles folders;
    const engine::PlatformFiles byIndex = engine::PlatformFiles::ListedByIndex(DATA.string());
    // The recursive iterator yields what is inside the folder but not the folder itself, so the
    // top one is put in by hand.
    std::vector<std::filesystem::path> all{DATA};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DATA))
        if (entry.is_directory()) all.push_back(entry.path());
    for (const std::filesystem::path& folder : all) {
        SCOPED_TRACE(folder.string());
        std::optional<std::vector<std::string>> expected = folders.List(folder.string());
        ASSERT_TRUE(expected.has_value());
        // The file system also shows the index file, which the index does not list, so it is taken
        // out of the expected names. It is removed for the top folder only.
        if (folder == DATA) std::erase(*expected, engine::DataIndex::FILE_NAME);
        // Both sides are optionals, so a folder unknown to the index fails here as well, and so
        // does a different order of names.
        EXPECT_EQ(byIndex.List(folder.string()), expected);
    }
}

TEST(ShippedDataArchive, ATextureIsReadFromTheArchiveAndAMissingOneIsNamed) {
    engine::PixelImage image(2, 1);
    // The two pixels differ in colour and in alpha, so swapped channels, swapped pixels or a
    // dropped alpha would each show up in the comparison.
    image.Set(0, 0, {255, 0, 0, 255});
    image.Set(1, 0, {0, 0, 255, 128});
    testsupport::TempDir dir;
    // WritePng needs a real path, so the image passes through a temporary file before its bytes go
    // into the archive.
    ASSERT_TRUE(image.WritePng((dir / "t.png").string()));
    engine::MemoryArchive archive;
    archive.Add("skins/t.png",
                engine::FileSource::Platform().Read((dir / "t.png").string(), 1u << 20u).bytes);
    LogCapture log;
    const auto texture = engine::Texture::Load("skins/t.png", archive);
    ASSERT_NE(texture, nullptr) << log.Dump();
    EXPECT_EQ(texture->Image().Data(), image.Data());
    EXPECT_EQ(engine::Texture::Load("skins/none.png", archive), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Image 'skins/none.png' could not be read: file not found"), 1)
        << log.Dump();
}
