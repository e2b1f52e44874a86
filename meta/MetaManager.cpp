/*
 * Turns the chapter number in the save record into one live chapter model and hands that model the
 * work of building its view. Generating replaces the model without touching the view, so the calls
 * go clear, generate, then generate the object.
 */
#include "meta/MetaManager.h"

#include "data/DataManager.h"
#include "data/MetaDataSO.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "meta/MetaChapter.h"
#include "meta/MetaScene.h"

MetaManager::MetaManager() = default;

// Defined here because the unique_ptr needs the complete chapter type to delete it, and the header
// only declares it.
MetaManager::~MetaManager() = default;

const MetaDataSO* MetaManager::Table() {
    DataManager* data = Main::Data();
    return data ? data->MetaDataSo() : nullptr;
}

MetaPrefs* MetaManager::Record() {
    return Prefs::TryGet<MetaPrefs>();
}

void MetaManager::Clear() {
    ContentManager::Clear();
    if (_chapter) _chapter->OnRemoved();
    _chapter.reset();
}

void MetaManager::GenerateChapter() {
    MetaPrefs* prefs = Record();
    const MetaDataSO* table = Table();
    uint32_t chapter = prefs ? prefs->Chapter().Value() : MetaPrefs::INITIAL_CHAPTER;
    // With a table ending at chapter 5, a saved 6 builds chapter 5; the record itself keeps 6.
    if (table && !table->IsChapterExist(chapter)) chapter = table->GetMaxChapter();
    _chapter = std::make_unique<MetaChapter>(chapter);
}

void MetaManager::GenerateChapterObject() {
    if (_chapter) _chapter->GenerateObject();
}

bool MetaManager::NavigateToChapter(uint32_t chapter) {
    MetaPrefs* prefs = Record();
    if (!prefs || !prefs->SetViewingChapter(chapter)) return false;
    if (!MetaScene::Current()) return false;
    Clear();
    _chapter = std::make_unique<MetaChapter>(chapter);
    _chapter->GenerateObject();
    return true;
}

void MetaManager::MoveChapter(uint32_t chapter) {
    MetaPrefs* prefs = Record();
    if (!prefs) return;
    prefs->Chapter().SetValue(chapter);
    prefs->Scene().SetValue(MetaPrefs::INITIAL_SCENE);
    prefs->Group().SetValue(MetaPrefs::INITIAL_GROUP);
    prefs->ResetChapterDecoData(chapter);
    // Raised last: the scene's handler compares the saved chapter with the built one, so the
    // record must already hold the new values.
    if (MetaScene::Current()) GameEvents::OnPurchaseSequenceCompleted.Raise();
}
