#include <cstdio>
#include <string>

#include "chords/ChordTables.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "song/CSongData.h"
#include "song/SongFile.h"

namespace tonkura::cli {
namespace {

constexpr std::string_view kUsage =
    "tonkura song new [--beats 3|4] [--measures N] OUT.mwd\n"
    "       tonkura song dump FILE.mwd";

bool ParseInt(const std::string& text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

int NewSong(const Arguments& arguments) {
    int beats = 4;
    int measures = 4;
    std::string out;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--beats" && hasValue) {
            if (!ParseInt(arguments[++i], beats) || (beats != 3 && beats != 4)) return Usage(kUsage);
        } else if (argument == "--measures" && hasValue) {
            if (!ParseInt(arguments[++i], measures)) return Usage(kUsage);
        } else if (out.empty() && !argument.starts_with("--")) {
            out = argument;
        } else {
            return Usage(kUsage);
        }
    }
    if (out.empty()) return Usage(kUsage);
    CStderrReportSink reports;
    CSongData song;
    if (!song.Reset(measures, beats, 0, 1)) return 1;
    return song.Save(out) ? 0 : 1;
}

void AppendField(std::string& json, std::string_view name, long long value) {
    json += '"';
    json += name;
    json += "\":" + std::to_string(value);
}

void AppendField(std::string& json, std::string_view name, std::string_view text) {
    json += '"';
    json += name;
    json += "\":";
    AppendJsonString(json, text);
}

std::string SongJson(const CSongData& song) {
    const SongAttributes& a = song.attributes();
    std::string json = "{\n\"attributes\":{";
    AppendField(json, "category", a.category), json += ',';
    AppendField(json, "style", a.style), json += ',';
    AppendField(json, "tempo", a.tempo), json += ',';
    AppendField(json, "songInstrument", a.songInstrument), json += ',';
    AppendField(json, "showLyricsText", a.showLyricsText), json += ',';
    AppendField(json, "soloInstrument", a.soloInstrument), json += ',';
    AppendField(json, "accompanimentInstrument", a.accompanimentInstrument), json += ',';
    AppendField(json, "subAccompanimentInstrument", a.subAccompanimentInstrument), json += ',';
    AppendField(json, "famousFlag", a.famousFlag), json += ',';
    AppendField(json, "title", a.title), json += ',';
    json += "\"texts\":[";
    const std::string* texts[] = {&a.firstText, &a.secondText, &a.thirdText,
                                  &a.fourthText, &a.fifthText, &a.sixthText};
    for (const std::string* text : texts) {
        if (text != texts[0]) json += ',';
        AppendJsonString(json, *text);
    }
    json += "]},\n";
    AppendField(json, "measureCount", song.measureCount()), json += ",\n";
    AppendField(json, "beatsPerMeasure", song.beatsPerMeasure()), json += ",\n";
    AppendField(json, "key", song.key()), json += ',';
    AppendField(json, "keyName", kKeys[static_cast<size_t>(song.key())].name), json += ",\n";
    AppendField(json, "lyricsText", song.lyricsText()), json += ",\n";
    json += "\"chords\":[";
    for (int beat = 0; beat < song.BeatCount(); ++beat) {
        if (beat > 0) json += ',';
        AppendJsonString(json, song.Chord(beat).name);
    }
    json += "],\n\"secondChords\":{";
    bool first = true;
    for (int beat = 0; beat < song.BeatCount(); ++beat) {
        const BeatChord& chord = song.Chord(beat);
        if (chord.secondName.empty()) continue;
        if (!first) json += ',';
        first = false;
        AppendField(json, std::to_string(beat), chord.secondName);
    }
    json += "},\n\"eighths\":[\n";
    for (int e = 0; e < song.EighthCount(); ++e) {
        const SongEighth& eighth = song.Eighth(e);
        json += "{\"cells\":[" + std::to_string(eighth.cell[0]) + "," + std::to_string(eighth.cell[1]) + "," +
                std::to_string(eighth.cell[2]) + "],\"lyrics\":[";
        for (size_t c = 0; c < eighth.lyric.size(); ++c) {
            if (c > 0) json += ',';
            AppendJsonString(json, eighth.lyric[c]);
        }
        json += e + 1 < song.EighthCount() ? "]},\n" : "]}\n";
    }
    json += "]\n}\n";
    return json;
}

int DumpSong(const Arguments& arguments) {
    if (arguments.size() != 1) return Usage(kUsage);
    CStderrReportSink reports;
    Result<FileBytes> file = ReadFileUpTo(arguments[0], kLargestSongFileSize);
    if (!file) return 1;
    Result<CSongData> song = ParseSongImage(file.value().bytes, file.value().fileSize);
    if (!song) return 1;
    const std::string json = SongJson(song.value());
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}

}  // namespace

int SongCommand(const Arguments& arguments) {
    if (arguments.empty()) return Usage(kUsage);
    const Arguments rest(arguments.begin() + 1, arguments.end());
    if (arguments[0] == "new") return NewSong(rest);
    if (arguments[0] == "dump") return DumpSong(rest);
    return Usage(kUsage);
}

}  // namespace tonkura::cli
