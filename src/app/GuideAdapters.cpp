/*
 * Copies the voice descriptions and output format texts out of the speech front, keeping the order
 * so that positions match its own lists.
 */
#include "app/GuideAdapters.h"

namespace tonkura {

std::vector<std::string> CSpeechCommonOutput::VoiceNames() const {
    std::vector<std::string> names;
    for (const VoiceInfo& voice : speech_.Voices()) names.push_back(voice.description);
    return names;
}

std::vector<std::string> CSpeechCommonOutput::FormatNames() const {
    std::vector<std::string> names;
    for (const OutputFormatItem& item : speech_.Formats()) names.push_back(item.text);
    return names;
}

}  // namespace tonkura
