/*
 * Serves config values from three layers: defaults, active values and fetched values waiting for
 * activation. Fetch ends in Complete, which fills the waiting slot; Activate moves that slot into
 * the active values; reads look at the active values first and then at the defaults. Fetched
 * values therefore stay invisible to reads until an activation has run. Answers arrive through
 * Delivery, after the call has returned.
 */
#include "sdk/RemoteConfigStandIn.h"

#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>

namespace sdk {

const char* FetchStatusName(FetchStatus status) {
    switch (status) {
    case FetchStatus::Pending:
        return "Pending";
    case FetchStatus::Success:
        return "Success";
    case FetchStatus::Failure:
        return "Failure";
    case FetchStatus::Cancelled:
        return "Cancelled";
    case FetchStatus::None:
        break;
    }
    return "None";
}

RemoteConfigStandIn::RemoteConfigStandIn(eng::MainThreadQueue& queue) : _delivery(queue) {}

void RemoteConfigStandIn::SetDefaults(const Properties& defaults) {
    _throw.Check("SetDefaults");
    // Replaces the earlier defaults as a whole, without merging; anything but an object leaves
    // them empty.
    _defaults = defaults.is_object() ? defaults : NoProperties();
    _recorder.Record("set_defaults", {}, {{"count", _defaults.size()}});
}

void RemoteConfigStandIn::Fetch(double expirySeconds, std::function<void(FetchStatus)> done) {
    _throw.Check("Fetch");
    int64_t now = eng::UtcClock::NowTicks();
    // Without an earlier success nothing is fresh. With an expiry of 3600, a success 3599 seconds
    // ago is fresh and one exactly 3600 seconds ago is not; an expiry of 0 fetches again even
    // within the same tick.
    bool fresh = _lastSuccessTicks &&
                 double(now - *_lastSuccessTicks) < expirySeconds * double(eng::UtcClock::TICKS_PER_SECOND);
    _recorder.Record("fetch", {}, {{"expiry_seconds", expirySeconds}, {"cached", fresh}});
    _status = FetchStatus::Pending;
    // A fresh answer takes no scripted outcome from the queue and passes no values, so whatever
    // waits for activation is kept.
    if (fresh) {
        _delivery.Next(
            [this, done = std::move(done)] { Complete(FetchStatus::Success, std::nullopt, done); });
        return;
    }
    FetchOutcome outcome = _fetchScript.Take();
    // `done` is dropped unanswered and the status stays Pending until another fetch completes.
    if (outcome.kind == FetchOutcome::Kind::Never) return;
    // The outcome is copied into the closure, while the override file is read only when the delay
    // ends, so an edit made in between still counts.
    _delivery.After(outcome.delay, [this, outcome, done = std::move(done)] {
        switch (outcome.kind) {
        case FetchOutcome::Kind::Succeed:
            Complete(FetchStatus::Success, outcome.values, done);
            return;
        case FetchOutcome::Kind::Fail:
            Complete(FetchStatus::Failure, std::nullopt, done);
            return;
        case FetchOutcome::Kind::Cancel:
            Complete(FetchStatus::Cancelled, std::nullopt, done);
            return;
        // Only ReadOverrideFile gets past the switch, as Never has already returned above.
        default:
            break;
        }
        auto exists = eng::Files::Exists(OVERRIDE_FILE);
        if (!exists || !exists.Value()) {
            // An empty object is not the same as no values: it fills the waiting slot, so the next
            // activation clears the active values and reads fall back to the defaults.
            Complete(FetchStatus::Success, NoProperties(), done);
            return;
        }
        auto text = eng::Files::ReadText(OVERRIDE_FILE);
        if (!text) {
            eng::Log::WarningF("[RemoteConfig] cannot read {}: {}", OVERRIDE_FILE, text.ErrorText());
            Complete(FetchStatus::Failure, std::nullopt, done);
            return;
        }
        auto parsed = eng::ParseJson(text.Value());
        // Text that does not parse and valid JSON of another type, such as a list, both count as a
        // failed fetch.
        if (!parsed || !parsed.Value().is_object()) {
            eng::Log::WarningF("[RemoteConfig] {} is not a JSON object: {}", OVERRIDE_FILE,
                               parsed ? "another JSON type" : parsed.Err().message);
            Complete(FetchStatus::Failure, std::nullopt, done);
            return;
        }
        Complete(FetchStatus::Success, parsed.Value(), done);
    });
}

void RemoteConfigStandIn::Complete(FetchStatus status, std::optional<Properties> values,
                                   const std::function<void(FetchStatus)>& done) {
    // Status and values are stored before `done` runs, so the callback can already read
    // LastFetchStatus or call Activate. A failed or cancelled fetch leaves the waiting values and
    // the time of the last success as they were.
    _status = status;
    if (status == FetchStatus::Success) {
        _lastSuccessTicks = eng::UtcClock::NowTicks();
        if (values) _fetched = std::move(*values);
    }
    _recorder.Record("fetch_completed", {}, {{"status", FetchStatusName(status)}});
    if (done) done(status);
}

void RemoteConfigStandIn::Activate(std::function<void(bool changed)> done) {
    _throw.Check("Activate");
    _recorder.Record("activate");
    _delivery.Next([this, done = std::move(done)] {
        bool changed = false;
        // Looked at when the delivery runs, so a fetch that completes after the Activate call but
        // before this point is included. With nothing waiting, the answer is false.
        if (_fetched) {
            // Compared before the move below, which empties the fetched values.
            changed = *_fetched != _active;
            _active = std::move(*_fetched);
            _fetched.reset();
        }
        _recorder.Record("activated", {}, {{"changed", changed}});
        if (done) done(changed);
    });
}

// The pointer leads into one of the two maps and holds only until that map is replaced, so callers
// read it at once and do not keep it.
const Properties* RemoteConfigStandIn::Lookup(const std::string& key) const {
    if (const Properties* v = eng::JsonFind(_active, key)) return v;
    return eng::JsonFind(_defaults, key);
}

std::string RemoteConfigStandIn::GetString(const std::string& key) const {
    _throw.Check("GetString");
    const Properties* v = Lookup(key);
    if (!v || v->is_null()) return {};
    // Text comes back without quotes; other types come back as JSON, so a boolean true reads as
    // "true".
    return v->is_string() ? v->get<std::string>() : eng::DumpJson(*v);
}

bool RemoteConfigStandIn::GetBool(const std::string& key) const {
    _throw.Check("GetBool");
    const Properties* v = Lookup(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    // Any non-zero number counts, so 0.5 and -1 are both true.
    if (v->is_number()) return v->get<double>() != 0;
    if (!v->is_string()) return false;
    std::string text = v->get<std::string>();
    // "TRUE" becomes "true" and matches below, while "yes" stays false. The unsigned char
    // parameter matters because tolower is undefined for negative values, which plain char can
    // hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text == "true" || text == "1";
}

} // namespace sdk
