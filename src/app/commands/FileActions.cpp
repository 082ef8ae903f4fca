#include "app/commands/FileActions.h"

#include "app/CGuideDlg.h"
#include "app/CMidiExport.h"
#include "app/commands/CommandGroups.h"
#include "common/Files.h"
#include "import/CImportSource.h"
#include "styles/StyleInstruments.h"

namespace tonkura {
namespace {

// The import's reports go to the program's error channel, spoken after the command's
// own sentence.
class CForwardingSink final : public IReportSink {
public:
    void Deliver(const Report& report) override { ReportError(report); }
};

}  // namespace

bool ImportMidiChannel(CGuideDlg& guide, const std::string& path, int channel) {
    const std::string name = FileNameOfPath(path);
    CForwardingSink reports;
    Result<std::shared_ptr<const CImportSource>> source = CImportSource::Open(path, reports);
    if (!source) {
        guide.SpeakText(name + "を読み込めませんでした。");
        return false;
    }
    Result<CSongData> made = source.value()->MakeSong(channel, reports);
    if (!made) {
        guide.SpeakText(name + "を読み込めませんでした。");
        return false;
    }
    CSongData& song = made.value();
    const SongAttributes& before = guide.Song().attributes();
    SongAttributes& a = song.attributes();
    a.category = before.category;
    a.style = before.style;
    const StyleInstruments instruments = StyleInstrumentsOf(before.category, before.style);
    a.songInstrument = instruments.melody;
    a.soloInstrument = instruments.melody;
    a.accompanimentInstrument = instruments.accompaniment;
    a.subAccompanimentInstrument = instruments.subAccompaniment;
    guide.ReplaceSong(std::move(song));
    guide.SpeakText(name + "を読み込みました。");
    return true;
}

bool SaveSongTo(CGuideDlg& guide, const std::string& path, const std::string& spokenName) {
    if (!guide.Song().Save(path)) {
        // The reason follows through the error channel; the file on disk is as it was.
        guide.SpeakText(spokenName + "を保存できませんでした。");
        return false;
    }
    guide.SetCurrentSongPath(path);
    guide.Song().SetFilePath(path);
    return true;
}

void ExportSongTo(CGuideDlg& guide, const std::string& path) {
    CMidiExport* exporter = guide.Export();
    if (exporter == nullptr) {
        SpeakNotYet(guide);
        return;
    }
    exporter->Start(path);
}

}  // namespace tonkura
