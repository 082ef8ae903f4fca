/*
 * Merges the patterns written in code with those from the knowledge base's pattern files, and
 * answers questions about a kind or number. ListPatterns is the base: the code tables go in first,
 * then the files add or overwrite entries, then the list is sorted. The range and the description
 * are read from a list built afresh on each call, while HasPattern asks ChoosePattern directly.
 */
#include "engine/Patterns.h"

#include <algorithm>
#include <span>

#include "engine/PatternNotes.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/bass/BassPatterns.h"
#include "engine/drums/DrumPatterns.h"
#include "engine/patterns/PatternLibrary.h"

namespace tonkura {
namespace {

void AddCode(std::vector<PatternListing>& out, PatternKind kind, std::span<const PatternEntry> table,
             std::span<const PatternNote> notes) {
    for (const PatternEntry& entry : table) {
        const char* note = FindPatternNote(notes, entry.number);
        // A number without a line gets an empty text, since a std::string cannot be built from
        // nullptr. The empty last field marks the entry as one in code.
        out.push_back({kind, static_cast<int>(entry.number), note != nullptr ? note : "", {}});
    }
}

PatternKind KindOf(PatternPart part) {
    switch (part) {
        case PatternPart::Accompaniment: return PatternKind::Accompaniment;
        case PatternPart::Bass: return PatternKind::Bass;
        case PatternPart::Drums: break;
    }
    return PatternKind::Drums;
}

// The inverse of KindOf. A kind added to the enums needs a case in both, or it falls through to
// drums.
PatternPart PartOf(PatternKind kind) {
    switch (kind) {
        case PatternKind::Accompaniment: return PatternPart::Accompaniment;
        case PatternKind::Bass: return PatternPart::Bass;
        case PatternKind::Drums: break;
    }
    return PatternPart::Drums;
}

}  // namespace

std::string_view PatternKindName(PatternKind kind) {
    switch (kind) {
        case PatternKind::Accompaniment: return "accompaniment";
        case PatternKind::Bass: return "bass";
        case PatternKind::Drums: return "drums";
    }
    return "";
}

std::vector<PatternListing> ListPatterns(const CKnowledgeBase& knowledge) {
    std::vector<PatternListing> all;
    AddCode(all, PatternKind::Accompaniment, AccompanimentPatterns(), AccompanimentNotes());
    AddCode(all, PatternKind::Bass, BassPatterns(), BassNotes());
    AddCode(all, PatternKind::Drums, DrumPatterns(), DrumNotes());
    for (const PatternDefinition& pattern : knowledge.patterns().patterns()) {
        // A file that plays a number in code gives its line; a table file under a number in
        // code is never played.
        const bool inCode = PlayedInCode(pattern.part, pattern.number);
        if (inCode && pattern.player != PatternPlayKind::Code) continue;
        const PatternKind kind = KindOf(pattern.part);
        // Numbers are matched within one kind. A match is overwritten in place, so of two files
        // with the same kind and number the later one is listed.
        const auto same = std::find_if(all.begin(), all.end(), [&](const PatternListing& listing) {
            return listing.kind == kind && listing.number == pattern.number;
        });
        if (same != all.end()) {
            same->description = pattern.description;
            same->file = pattern.file;
        } else {
            all.push_back({kind, pattern.number, pattern.description, pattern.file});
        }
    }
    // Kinds come in the order the enum declares them. File entries were appended behind all the
    // code entries, so numbers are not in order before this.
    std::stable_sort(all.begin(), all.end(), [](const PatternListing& a, const PatternListing& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    return all;
}

bool HasPattern(const CKnowledgeBase& knowledge, PatternKind kind, int number) {
    const PatternChoice choice = ChoosePattern(&knowledge.patterns(), PartOf(kind), number);
    return choice.code != nullptr || choice.file != nullptr;
}

PatternNumbers PatternNumberRange(const CKnowledgeBase& knowledge, PatternKind kind) {
    PatternNumbers range;
    bool any = false;
    for (const PatternListing& listing : ListPatterns(knowledge)) {
        if (listing.kind != kind) continue;
        // The first match sets both ends, so the default 0 does not count as a number: 5 and 9
        // give 5 to 9, not 0 to 9. A kind without patterns keeps 0 and 0.
        range.lowest = any ? std::min(range.lowest, listing.number) : listing.number;
        range.highest = any ? std::max(range.highest, listing.number) : listing.number;
        any = true;
    }
    return range;
}

std::string PatternDescription(const CKnowledgeBase& knowledge, PatternKind kind, int number) {
    for (const PatternListing& listing : ListPatterns(knowledge)) {
        if (listing.kind == kind && listing.number == number) return listing.description;
    }
    return {};
}

}  // namespace tonkura
