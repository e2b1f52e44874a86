/*
 * Records events and keeps a JSON state file, so that the distinct id, the install flag, the super
 * properties and the names of first-time events last across runs. Start has to come first, as it
 * loads that state; before it, tracking, super properties and automatic events are dropped with a
 * warning, while the dynamic provider can already be set. Event properties pass through Merge,
 * which fills the gaps from the provider and then from the super properties.
 */
#include "sdk/EventAnalyticsStandIn.h"

#include "engine/base/Files.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace sdk {

EventAnalyticsStandIn::EventAnalyticsStandIn() = default;

EventAnalyticsStandIn::~EventAnalyticsStandIn() = default;

void EventAnalyticsStandIn::Start(const std::string& appId, const std::string& serverUrl) {
    _throw.Check("Start");
    // A second start neither reloads the state nor adds a record.
    if (_started) return;
    LoadState();
    _started = true;
    _recorder.Record("start", {}, {{"app_id", appId}, {"server", serverUrl}});
    eng::Log::Info("[EventAnalytics] started");
}

std::string EventAnalyticsStandIn::DistinctId() const {
    _throw.Check("DistinctId");
    return _distinctId;
}

// A missing file leaves the defaults. In a readable one each field is checked by itself, so one of
// the wrong type does not cost the others.
void EventAnalyticsStandIn::LoadState() {
    auto exists = eng::Files::Exists(STATE_FILE);
    if (exists && exists.Value()) {
        auto text = eng::Files::ReadText(STATE_FILE);
        // Both arms give the same result type, so a failed read and a failed parse end in the same
        // branch below.
        auto parsed = text ? eng::ParseJson(text.Value()) : eng::ParseJson("");
        if (parsed && parsed.Value().is_object()) {
            const Properties& state = parsed.Value();
            _distinctId = eng::JsonGet(state, "distinct_id", "");
            _installTracked = eng::JsonGet(state, "install_tracked", false);
            if (const Properties* s = eng::JsonFind(state, "super_properties"); s && s->is_object())
                _super = *s;
            if (const Properties* f = eng::JsonFind(state, "first_events"); f && f->is_array())
                for (const auto& name : *f)
                    if (name.is_string()) _firstEvents.insert(name.get<std::string>());
        } else {
            eng::Log::WarningF("[EventAnalytics] {} unreadable; this device starts afresh", STATE_FILE);
            // Moved away before the save further down writes to the same path, which keeps the old
            // contents.
            if (auto moved = eng::Files::RenameAside(STATE_FILE); !moved)
                eng::Log::WarningF("[EventAnalytics] cannot move {} aside: {}", STATE_FILE,
                                   moved.ErrorText());
        }
    }
    // Covers a first run, an unreadable file and a state without an id. Saving at once lets the
    // next run find the same id.
    if (_distinctId.empty()) {
        _distinctId = eng::Guid::NewText();
        SaveState();
    }
}

// Writes the whole state each time. A failure is only logged, and the values in memory stay in use
// for this run.
void EventAnalyticsStandIn::SaveState() const {
    Properties state = NoProperties();
    state["distinct_id"] = _distinctId;
    state["install_tracked"] = _installTracked;
    state["super_properties"] = _super;
    state["first_events"] = Properties::array();
    for (const auto& name : _firstEvents)
        state["first_events"].push_back(name);
    if (auto written = eng::Files::WriteAtomic(STATE_FILE, eng::DumpJson(state, 2)); !written)
        eng::Log::WarningF("[EventAnalytics] cannot write {}: {}", STATE_FILE, written.ErrorText());
}

// The guard for calls that need a start; the name serves only the warning.
bool EventAnalyticsStandIn::Started(const std::string& eventName) const {
    if (!_started) eng::Log::WarningF("[EventAnalytics] not started; dropped {}", eventName);
    return _started;
}

void EventAnalyticsStandIn::EnableAutomaticEvents() {
    _throw.Check("EnableAutomaticEvents");
    if (!Started("automatic events") || _autoTrack) return;
    _autoTrack = true;
    _recorder.Record("enable_automatic_events");
    if (!_installTracked) {
        // Marked and saved before the event is recorded, so a run cut off in between loses the
        // install event instead of repeating it next time.
        _installTracked = true;
        SaveState();
        TrackAutomatic("device_install");
    }
    TrackAutomatic("session_start");
    if (eng::Engine* engine = eng::Engine::Current(); engine && !_quitHooked) {
        _quitHooked = true;
        // The engine may still hold the handler when this object is gone; the watch lets it notice
        // that before it touches `this`.
        eng::LifetimeToken::Watch life = _life.GetWatch();
        engine->Quitting().Add(_life.Key(), [this, life] {
            if (life) TrackAutomatic("session_end");
        });
    }
}

// Has no properties of its own, so the event carries just the dynamic and super ones.
void EventAnalyticsStandIn::TrackAutomatic(const std::string& eventName) {
    _recorder.Record("automatic_event", eventName, Merge(NoProperties()));
}

void EventAnalyticsStandIn::SetSuperProperties(const Properties& properties) {
    _throw.Check("SetSuperProperties");
    if (!Started("super properties") || !properties.is_object()) return;
    // Merges key by key: {a:1, b:2} given {b:3} becomes {a:1, b:3}.
    for (const auto& [key, value] : properties.items())
        _super[key] = value;
    SaveState();
    _recorder.Record("set_super_properties", {}, properties);
}

void EventAnalyticsStandIn::SetDynamicSuperProperties(std::function<Properties()> provider) {
    _throw.Check("SetDynamicSuperProperties");
    // Replaces the earlier provider, and an empty function removes it. It is not part of the saved
    // state, so each run has to set it again.
    _dynamic = std::move(provider);
    _recorder.Record("set_dynamic_super_properties", {}, {{"set", bool(_dynamic)}});
}

// The first source to supply a key wins. Own {a:1}, dynamic {a:2, b:2} and super {b:3, c:3} give
// {a:1, b:2, c:3}.
Properties EventAnalyticsStandIn::Merge(const Properties& own) {
    Properties merged = own.is_object() ? own : NoProperties();
    if (_dynamic) {
        // The provider is the caller's code: if it throws a standard exception, the event still
        // goes out with its own and the super properties.
        try {
            Properties dynamic = _dynamic();
            if (dynamic.is_object())
                for (const auto& [key, value] : dynamic.items())
                    if (!merged.contains(key)) merged[key] = value;
        } catch (const std::exception& e) {
            eng::Log::Exception("[EventAnalytics] dynamic super properties failed", e);
        }
    }
    for (const auto& [key, value] : _super.items())
        if (!merged.contains(key)) merged[key] = value;
    return merged;
}

void EventAnalyticsStandIn::TrackFirst(const std::string& eventName, const Properties& properties) {
    _throw.Check("TrackFirst");
    // The start is checked first, so an event dropped before it does not use up its first time.
    // The names are loaded from the state file, so earlier runs count too.
    if (!Started(eventName) || _firstEvents.count(eventName)) return;
    _firstEvents.insert(eventName);
    SaveState();
    _recorder.Record("track_first", eventName, Merge(properties));
}

// Unlike TrackFirst, records repeats and leaves the saved state alone.
void EventAnalyticsStandIn::Track(const std::string& eventName, const Properties& properties) {
    _throw.Check("Track");
    if (!Started(eventName)) return;
    _recorder.Record("track", eventName, Merge(properties));
}

} // namespace sdk
