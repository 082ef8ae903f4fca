# The MIDI import: any file, any channel.
tonkura_fuzzer(import_fuzzer import_fuzzer.cpp LIBS import)
# The MusicXML import, plain and compressed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
tonkura_fuzzer(musicxml_fuzzer musicxml_fuzzer.cpp LIBS musicxml_import chords PkgConfig::LIBZIP)
