/*
 * Compares saved progress with the limit, which itself passes; while the prefs object is missing
 * the condition is not met.
 */
#include "features/IAPCondition.h"

#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"

bool LevelCondition::IsMet() const {
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    return play && play->Level().Value() >= _minLevel;
}

bool ChapterCondition::IsMet() const {
    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    return meta && meta->Chapter().Value() >= _minChapter;
}
