/*
 * Reads the whole file before asking for playback, so an unreadable file returns its error without
 * reaching control_.
 */
#include "app/playback/CFilePlayer.h"

#include "player/PlayFormat0.h"

namespace tonkura {

Status CFilePlayer::Play(const std::string& path, std::function<void()> onEnd) {
    Result<PlaySong> song = ReadPlaySongFile(path);
    if (!song) return song.status();
    return control_.Play(std::move(song.value()), 0, std::move(onEnd), {}, StartMode::kFromSongStart);
}

}  // namespace tonkura
