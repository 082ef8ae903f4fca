/*
 * Carries out file work on the guide's song once a path is known: imports, saving and exports. An
 * import collects its reports while the song is being made, then hands the result and the reports
 * to one shared function, which either speaks a single failure sentence or replaces the current
 * song. Saving and the score exports speak their own failures and return whether they worked.
 * Features the guide has no object for are answered with the "not yet" sentence.
 */
#include "app/commands/FileActions.h"

#include <vector>

#include "app/CGuideDlg.h"
#include "app/CMidiExport.h"
#include "app/MusicXmlFiles.h"
#include "app/commands/CommandGroups.h"
#include "common/Files.h"
#include "export/BrailleMusic.h"
#include "import/CImportSource.h"
#include "song/SongLibrary.h"
#include "styles/StyleInstruments.h"

namespace tonkura {
namespace {

// Everything an import reports, from the file reader up, kept for the sentence that ends it.
class CCollectingSink final : public IReportSink {
public:
    void Deliver(const Report& report) override { reports.push_back(report); }
    std::vector<Report> reports;
};

// The failure and whatever else the import found, said once, in one sentence.
void SayImportFailed(CGuideDlg& guide, const std::string& name, const Report& failure,
                     const std::vector<Report>& reports) {
    std::string text = name + "を読み込めませんでした。";
    bool failureSaid = false;
    // The failure may also have been delivered to the sink. It is added after the loop if no
    // collected report equals it, so it is not spoken twice.
    for (const Report& report : reports) {
        text += report.message;
        failureSaid = failureSaid || report == failure;
    }
    if (!failureSaid) text += failure.message;
    guide.SpeakText(text);
}

// The part before the last slash: "a/b.mid" gives "a". A path without a slash gives an empty
// string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// A title made up of blanks counts as no title.
std::string SpokenSongName(const CSongData& song, const std::string& path) {
    const std::string& title = song.attributes().title;
    return title.find_first_not_of(' ') != std::string::npos ? title : FileNameOfPath(path);
}

// The two are joined with nothing between them, so the headline has to bring its own full stop.
std::string FailureSentence(std::string_view headline, const Report& reason) {
    return std::string(headline) + reason.message;
}

// The folders are compared as text, so the path must be spelled as JoinPath builds it. A file in a
// subfolder does not count.
bool IsSongLibraryPath(const CGuideDlg& guide, const std::string& path) {
    return FolderOf(path) == JoinPath(guide.ProgramFolder(), kSongLibraryFolder);
}

namespace {

// Takes the imported song (or says why there is none) with the current style's instruments.
bool TakeImportedSong(CGuideDlg& guide, const std::string& path, Result<CSongData>& made, const CCollectingSink& reports) {
    const std::string name = FileNameOfPath(path);
    if (!made) {
        SayImportFailed(guide, name, made.report(), reports.reports);
        return false;
    }
    CSongData& song = made.value();
    // This refers into the song that is about to be replaced, so everything needed from it is
    // copied before ReplaceSong.
    const SongAttributes& before = guide.Song().attributes();
    SongAttributes& a = song.attributes();
    a.category = before.category;
    a.style = before.style;
    const StyleInstruments instruments = StyleInstrumentsOf(before.category, before.style);
    a.songInstrument = instruments.melody;
    a.soloInstrument = instruments.melody;
    a.accompanimentInstrument = instruments.accompaniment;
    a.subAccompanimentInstrument = instruments.subAccompaniment;
    // The name is made before the move below, which may leave the song without its title.
    const std::string spoken = SpokenSongName(song, path);
    guide.ReplaceSong(std::move(song));
    guide.SpeakText(spoken + "を読み込みました。");
    // What the import repaired or noticed follows the sentence, one report at a time.
    for (const Report& report : reports.reports) ReportError(report);
    return true;
}

}  // namespace

bool ImportMidiChannel(CGuideDlg& guide, const std::string& path, int channel) {
    CCollectingSink reports;
    // The job sink lives as long as this lambda runs. It is gone before TakeImportedSong loops
    // over the collected reports and calls ReportError; a report added to the vector during that
    // loop could invalidate its iterators.
    Result<CSongData> made = [&]() -> Result<CSongData> {
        // The MIDI and chord layers report through the thread's job sink: this import's.
        const CThreadReportSink job(reports);
        Result<std::shared_ptr<const CImportSource>> source = CImportSource::Open(path, reports);
        // Passes the reason for a failed open on as the result, so both kinds of failure reach
        // TakeImportedSong the same way.
        if (!source) return source.status();
        return source.value()->MakeSong(channel, reports);
    }();
    return TakeImportedSong(guide, path, made, reports);
}

bool ImportMusicXmlScore(CGuideDlg& guide, const std::string& path) {
    const MusicXmlFiles* musicXml = guide.MusicXml();
    if (musicXml == nullptr) {
        SpeakNotYet(guide);
        return false;
    }
    CCollectingSink reports;
    Result<CSongData> made = [&]() -> Result<CSongData> {
        const CThreadReportSink job(reports);
        return musicXml->importFile(path, reports);
    }();
    return TakeImportedSong(guide, path, made, reports);
}

// Success is not spoken here, since callers have their own sentence for it; true tells them to say
// it.
bool SaveSongTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName) {
    // The library's songs are everyone's starting points: a save never lands on one.
    if (IsSongLibraryPath(guide, path)) {
        guide.SpeakText(spokenName + "を保存できませんでした。ライブラリの曲は上書きできません。");
        return false;
    }
    if (Status saved = guide.Song().Save(path); !saved) {
        // The file on disk is as it was.
        guide.SpeakText(FailureSentence(spokenName + "を保存できませんでした。", saved.report()));
        return false;
    }
    // The guide and the song both keep the path, and both are set after the write has succeeded,
    // so a failed save leaves the old path in place.
    guide.SetCurrentSongPath(path);
    guide.Song().SetFilePath(path);
    return true;
}

// Unlike SaveSongTo, this speaks its success itself and leaves the current song path alone: an
// export is not the song's own file.
bool ExportMusicXmlTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName) {
    const MusicXmlFiles* musicXml = guide.MusicXml();
    if (musicXml == nullptr) {
        SpeakNotYet(guide);
        return false;
    }
    if (Status written = musicXml->writeFile(guide.Song(), spokenName, path); !written) {
        guide.SpeakText(FailureSentence(FileNameOfPath(path) + "を作成できませんでした。", written.report()));
        return false;
    }
    guide.SpeakText(spokenName + "のMusicXMLファイルを保存しました。");
    return true;
}

bool ExportBrailleTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName) {
    if (Status written = WriteBrailleMusic(guide.Song(), spokenName, path); !written) {
        guide.SpeakText(FailureSentence(FileNameOfPath(path) + "を作成できませんでした。", written.report()));
        return false;
    }
    guide.SpeakText(spokenName + "の点字楽譜ファイルを保存しました。");
    return true;
}

void ExportSongTo(CGuideDlg& guide, const std::string& path) {
    CMidiExport* exporter = guide.Export();
    if (exporter == nullptr) {
        SpeakNotYet(guide);
        return;
    }
    // This only starts the export; no outcome is known here, so nothing is returned or spoken.
    exporter->Start(path);
}

}  // namespace tonkura
