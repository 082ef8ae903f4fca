/*
 * Guards each addition to the score with one shared check for room, and totals the time of its
 * notes.
 */
#include "engine/ScoreList.h"

#include "engine/EngineErrors.h"

namespace tonkura {

// Called before the event goes in: at 16,383 events it reports and still allows the addition, at
// 16,384 it refuses without a report.
bool ScoreList::Room() {
    if (events_.size() >= kCapacity) return false;
    if (events_.size() == kCapacity - 1 && reporter_ != nullptr) reporter_->Report(engine_error::kListFull);
    return true;
}

bool ScoreList::Append(const ScoreEvent& event) {
    if (!Room()) return false;
    events_.push_back(event);
    return true;
}

// A position past the end is taken as the end.
bool ScoreList::InsertAt(size_t i, const ScoreEvent& event) {
    if (!Room()) return false;
    events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(i < events_.size() ? i : events_.size()), event);
    return true;
}

int64_t ScoreList::NoteTicks() const {
    int64_t total = 0;
    for (const ScoreEvent& event : events_) {
        if (event.kind == ScoreKind::Note) total += event.duration;
    }
    return total;
}

}  // namespace tonkura
