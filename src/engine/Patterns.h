#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/KnowledgeBase.h"

namespace tonkura {

// The kinds of numbered pattern a style names.
enum class PatternKind { Accompaniment, Bass, Drums };

// One numbered pattern the engine can play: written in code, or read from a file.
struct PatternListing {
    PatternKind kind = PatternKind::Drums;
    int number = 0;
    std::string description;  // one line on what it plays; may be empty
    std::string file;         // the file it was read from; empty for a pattern in code
};

// Every pattern of every kind the engine plays with this knowledge base, by kind and
// number: those in code and those read from its pattern files.
[[nodiscard]] std::vector<PatternListing> ListPatterns(const CKnowledgeBase& knowledge);

// The name of a kind as listings and the command line spell it ("accompaniment").
[[nodiscard]] std::string_view PatternKindName(PatternKind kind);

// True when a pattern of this kind and number can be played.
[[nodiscard]] bool HasPattern(const CKnowledgeBase& knowledge, PatternKind kind, int number);
// The lowest and highest number of a kind.
struct PatternNumbers {
    int lowest = 0;
    int highest = 0;
};
[[nodiscard]] PatternNumbers PatternNumberRange(const CKnowledgeBase& knowledge, PatternKind kind);
// The line on what a pattern plays; empty when there is none or no such pattern.
[[nodiscard]] std::string PatternDescription(const CKnowledgeBase& knowledge, PatternKind kind, int number);

}  // namespace tonkura
