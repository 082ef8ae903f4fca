/*
 * Holds the rows of category 4 and four functions that write drum grids for styles with a rhythm
 * of their own. ApplyStyleRow copies a row's values into the record and then, as its last step,
 * calls the function in the row's adjust field, so a grid written here stands over what came
 * before. Each function first gives drum notes to grid rows, then marks the columns where each row
 * sounds. The four rows that use one also set drumPattern to 28, which the record names as the
 * drum grid's player; the two belong together and should change together.
 */
#include "styles/catalogue/CategoryTables.h"

#include "styles/GridPresets.h"

namespace tonkura {
namespace {

// Drum grids written straight into the record: hand drums, festival drums and the
// chanted rhythm, each with the notes its rows play.

// Congas, bongos, shaker and the bell pattern.
void AfricanForestDrums(StyleParams& style) {
    // A reference, so that the writes land in the record itself; a copy would be lost at the
    // return. Slot 1, which uses this function, names no preset, so its drum rhythm is written
    // here.
    GridBlock& drums = style.rhythmGrid[kGridDrums];
    // Each pair is a grid row and its drum note. In the General MIDI percussion map 64, 63 and 62
    // are the low, open high and muted high conga, 60 the high bongo, 70 the maracas and 67 the
    // high agogo. The record keeps drum row values as the note less 35, so note 64 answers to 29
    // and note 60 to 25. Six of the block's fourteen rows get a note and the same six are marked
    // below; a mark in another row would have no note chosen here.
    SetDrumNotes(drums, {{0, 64}, {1, 63}, {2, 62}, {3, 60}, {4, 70}, {5, 67}});
    // A string has one character for each of the sixteen columns, counted from 0: x for a stroke,
    // a dot for none. The low conga falls on columns 0, 7 and 10, which leaves gaps of seven,
    // three and, going round to 0 again, six.
    MarkSteps(drums, {0}, "x......x..x.....");
    // Columns 6 and 14, eight apart, so the open conga comes at the same place in both halves. The
    // stroke at 6 leads straight into the low conga at 7.
    MarkSteps(drums, {1}, "......x.......x.");
    // Columns 2 and 10. Column 10 also carries the low conga, the one place where two of the four
    // hand-drum rows meet; to thin the beat there, change one of the two strings.
    MarkSteps(drums, {2}, "..x.......x.....");
    // Columns 4 and 12, with a pickup at 15 that runs into column 0 when the grid comes round.
    // With this row the four hand-drum rows together sound in nine columns, 0, 2, 4, 6, 7, 10, 12,
    // 14 and 15, and rest in the other seven.
    MarkSteps(drums, {3}, "....x.......x..x");
    // Sounds in all sixteen columns, so the grid has no silent step. Columns 1, 3 and 8 have the
    // shaker alone, since neither the hand drums nor the bell strike there.
    MarkSteps(drums, {4}, "xxxxxxxxxxxxxxxx");
    // Nine strokes, at 0, 2, 4, 5, 7, 9, 11, 13 and 15. The pair at 4 and 5 moves the bell from
    // even columns to odd ones, and 15 followed by 0 moves it back; elsewhere the strokes are two
    // columns apart. One dot more or less would shift each later stroke against the other rows.
    MarkSteps(drums, {5}, "x.x.xx.x.x.x.x.x");
}

// Big drum, the high laced drum and the hand gong of a shrine festival.
void MatsuriDrums(StyleParams& style) {
    // Used by slot 9, whose row switches channels 2, 3 and 7 off with instrument 256, so a gap in
    // this grid is not covered by parts on those channels.
    GridBlock& drums = style.rhythmGrid[kGridDrums];
    // Rows 0, 1 and 2 take notes 41, 60 and 56, which General MIDI calls the low floor tom, the
    // high bongo and the cowbell; here they play the big drum, the laced drum and the hand gong.
    // As row values, less 35, they are 6, 25 and 21.
    SetDrumNotes(drums, {{0, 41}, {1, 60}, {2, 56}});
    // Columns 0, 8 and 12: one stroke in the first half and two in the second, so the halves
    // differ although the two rows below repeat theirs.
    MarkSteps(drums, {0}, "x.......x...x...");
    // A figure of eight columns written twice: 0, 2, 4, 5 and 6, then 8, 10, 12, 13 and 14. The
    // strokes of the other two rows all fall on columns this row strikes too, so columns 1, 3, 7,
    // 9, 11 and 15 are silent in the whole grid.
    MarkSteps(drums, {1}, "x.x.xxx.x.x.xxx.");
    // Columns 0, 4 and 6, and the same again eight later at 8, 12 and 14. At 0, 8 and 12 all three
    // rows sound together, which makes these the heaviest steps; at 4, 6 and 14 the gong joins the
    // laced drum without the big one.
    MarkSteps(drums, {2}, "x...x.x.x...x.x.");
}

// Interlocking claps, claves and shaker in place of the chanting voices.
void KecakDrums(StyleParams& style) {
    // Of the patterns slot 18 names, 44 and 51 for the accompaniments, 18 for the bass and 28 for
    // the drums, only the last is one the record lists as a grid player. The drum block is
    // therefore the one this style has to fill.
    GridBlock& drums = style.rhythmGrid[kGridDrums];
    // In General MIDI 39 is the hand clap, 75 the claves, 70 the maracas and 41 the low floor tom;
    // less 35 the row values are 4, 40, 35 and 6. The first three rows interlock, and the fourth
    // holds the pulse under them.
    SetDrumNotes(drums, {{0, 39}, {1, 75}, {2, 70}, {3, 41}});
    // Columns 0, 3 and 6, then 8, 11 and 14: steps of three, three and two, which fill eight
    // columns, so both halves are alike. The short step at the end of each half is what brings the
    // figure back in time for 8 and for 0.
    MarkSteps(drums, {0}, "x..x..x.x..x..x.");
    // Each third column from 1: 1, 4, 7, 10 and 13. This row does not start afresh at column 8 as
    // the claps do. In the first half it comes one column after each clap, but 10 and 13 come two
    // after the claps at 8 and 11.
    MarkSteps(drums, {1}, ".x..x..x..x..x..");
    // Columns 2, 5, 8, 11 and 15. In columns 0 to 7 the claps, claves and shaker take turns in
    // that order, one to a column, with none left empty. In the second half the shaker meets the
    // claps at 8 and 11, and columns 9 and 12 stay silent. Moving one stroke opens or closes such
    // a gap, so compare the three strings column by column when changing any of them.
    MarkSteps(drums, {2}, "..x..x..x..x...x");
    // Columns 0 and 8, the start of each half, both together with a clap. This gives a steady
    // pulse against the steps of three above, and it leaves the rests at 9 and 12 as they are.
    MarkSteps(drums, {3}, "x.......x.......");
}

// The entrance music of the storyteller's stage: big drum, laced drum, gong and clappers.
void DebayashiDrums(StyleParams& style) {
    // Used by slot 20. Its accompaniment patterns 59 and 30 and its bass pattern 1 are not the
    // ones the record ties to a grid, so the marks below shape the drums and nothing else in the
    // style.
    GridBlock& drums = style.rhythmGrid[kGridDrums];
    // Notes 41, 60 and 56 serve as in MatsuriDrums, and 76, the high wood block of General MIDI,
    // plays the clappers. Less 35 the row values are 6, 25, 21 and 41. The row numbers here must
    // agree with those in the MarkSteps calls below: moving an instrument to another row means
    // changing both.
    SetDrumNotes(drums, {{0, 41}, {1, 60}, {2, 56}, {3, 76}});
    // Columns 0 and 8, one stroke for each half. The laced drum strikes in both columns too, so
    // the big drum is never heard alone.
    MarkSteps(drums, {0}, "x.......x.......");
    // All the even columns and also 9: 0, 2, 4, 6, 8, 9, 10, 12 and 14. The extra stroke makes a
    // quick group of three at 8, 9 and 10 that opens the second half, and it is the only sound in
    // an odd column of this grid.
    MarkSteps(drums, {1}, "x.x.x.x.xxx.x.x.");
    // Columns 4 and 12, midway between the strokes of the big drum, so the two alternate every
    // four columns: drum at 0, gong at 4, drum at 8, gong at 12.
    MarkSteps(drums, {2}, "....x.......x...");
    // Column 0 alone, together with the big drum and the laced drum, so it marks the start of each
    // round of the grid. A second stroke at 8 would leave the laced drum's column 9 as the one
    // difference between the halves.
    MarkSteps(drums, {3}, "x...............");
}


// Category 4: ethnic music, Eastern. One row a style; fields left out keep the defaults.
const StyleRow kRows[] = {
    {.slot = 0, .englishName = "Random Ethnic", .japaneseName = "ﾗﾝﾀﾞﾑ民族東"},
    {.slot = 1, .englishName = "African Forest", .japaneseName = "ｱﾌﾘｶｼﾞｬﾝｸﾞﾙ", .description = "ｱﾌﾘｶｼﾞｬﾝｸﾞﾙ風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 40,
     .instrument = {{{1, 75}, {2, 32}, {3, 108}, {5, 113}, {7, 12}, {9, 3}, {15, 75}}},
     .accompanimentPattern = 56, .secondAccompanimentPattern = 30, .harmonyType = 3, .bassPattern = 21, .drumPattern = 28, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 1}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 100},
                {.channel = 2, .volume = 95, .chorus = 20, .reverb = 60},
                {.channel = 3, .volume = 95, .chorus = 40, .reverb = 90},
                {.channel = 9, .volume = 100, .chorus = 40, .reverb = 90}}},
     .adjust = AfricanForestDrums},
    {.slot = 2, .englishName = "African", .japaneseName = "ｱﾌﾘｶ音楽", .description = "ｱﾌﾘｶ音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 40,
     .instrument = {{{1, 53}, {2, 33}, {3, 108}, {5, 113}, {7, 12}, {9, 3}, {15, 108}}},
     .accompanimentPattern = 56, .secondAccompanimentPattern = 7, .harmonyType = 3, .bassPattern = 22, .drumPattern = 24, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 1, .restMode = 0, .highestNote = 79, .lowestNote = 57, .pitchAlgorithm = 1}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 80},
                {.channel = 2, .volume = 100, .chorus = 20, .reverb = 50},
                {.channel = 3, .volume = 95, .chorus = 30, .reverb = 70},
                {.channel = 9, .volume = 100, .chorus = 30, .reverb = 70}}}},
    {.slot = 3, .englishName = "Aboriginal Music", .japaneseName = "ｱﾎﾞﾘｼﾞﾆｰ音楽", .description = "ｱﾎﾞﾘｼﾞﾆｰ音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 750000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 16,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 77}, {2, 87}, {3, 115}, {7, 256}, {9, 3}, {15, 77}}},
     .accompanimentPattern = 17, .harmonyType = 7, .bassPattern = 2, .drumPattern = 29,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 3, .restMode = 0, .highestNote = 72, .lowestNote = 48, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 110},
                {.channel = 2, .volume = 100, .chorus = 20, .reverb = 90},
                {.channel = 3, .volume = 80, .chorus = 30, .reverb = 90},
                {.channel = 9, .volume = 90, .chorus = 30, .reverb = 90}}}},
    {.slot = 4, .englishName = "Arabian", .japaneseName = "ｱﾗﾋﾞｱ音楽", .description = "ｱﾗﾋﾞｱ音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 650000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 111}, {2, 32}, {3, 15}, {7, 104}, {9, 3}, {15, 111}}},
     .accompanimentPattern = 58, .secondAccompanimentPattern = 15, .harmonyType = 3, .bassPattern = 4, .drumPattern = 25, .chordSnapping = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 6, .restMode = 0, .ornamentA = 3, .highestNote = 81, .lowestNote = 57, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 30, .reverb = 90},
                {.channel = 2, .volume = 95, .chorus = 20, .reverb = 60},
                {.channel = 3, .volume = 90, .chorus = 30, .reverb = 80},
                {.channel = 9, .volume = 95, .chorus = 30, .reverb = 70}}}},
    {.slot = 5, .englishName = "Xoomij", .japaneseName = "ﾎｰﾐｰ", .description = "ﾎｰﾐｰ風の伴奏で演奏します。",
     .microsecondsPerQuarter = 850000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 85}, {2, 43}, {3, 110}, {7, 256}, {9, 256}, {15, 85}}},
     .accompanimentPattern = 17, .harmonyType = 7, .bassPattern = 2, .drumPattern = 1, .partASource = 8,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 3, .restMode = 0, .highestNote = 72, .lowestNote = 48, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 40, .reverb = 110},
                {.channel = 2, .volume = 95, .chorus = 20, .reverb = 90},
                {.channel = 3, .volume = 80, .chorus = 30, .reverb = 100}}}},
    {.slot = 6, .englishName = "Bon Odori", .japaneseName = "盆踊り", .description = "盆踊り風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 40,
     .instrument = {{{1, 77}, {2, 256}, {3, 106}, {5, 116}, {7, 256}, {9, 3}, {15, 77}}},
     .accompanimentPattern = 13, .harmonyType = 3, .bassPattern = 1, .drumPattern = 28, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 1, .restMode = 0, .highestNote = 79, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 30, .reverb = 80},
                {.channel = 3, .volume = 100, .chorus = 30, .reverb = 70},
                {.channel = 9, .volume = 110, .chorus = 30, .reverb = 70}}},
     .presets = {GridPreset::BonOdori}},
    {.slot = 7, .englishName = "Japan Traditional", .japaneseName = "日本伝統音楽", .description = "日本伝統音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 850000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 77}, {2, 256}, {3, 107}, {7, 106}, {9, 256}, {15, 77}}},
     .accompanimentPattern = 26, .secondAccompanimentPattern = 39, .harmonyType = 3, .bassPattern = 1, .drumPattern = 1, .chordSnapping = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 10, .restMode = 0, .ornamentB = 5, .highestNote = 81, .lowestNote = 57, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 30, .reverb = 110},
                {.channel = 3, .volume = 95, .chorus = 30, .reverb = 100},
                {.channel = 7, .volume = 80, .chorus = 30, .reverb = 90}}}},
    {.slot = 8, .englishName = "China Town", .japaneseName = "中華街", .description = "中華街風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 40,
     .instrument = {{{1, 110}, {2, 33}, {3, 107}, {7, 15}, {9, 1}, {15, 75}}},
     .accompanimentPattern = 47, .secondAccompanimentPattern = 15, .harmonyType = 3, .bassPattern = 13, .drumPattern = 41,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 80},
                {.channel = 2, .volume = 95, .chorus = 20, .reverb = 50},
                {.channel = 3, .volume = 95, .chorus = 40, .reverb = 80},
                {.channel = 9, .volume = 85, .chorus = 30, .reverb = 60}}},
     .presets = {GridPreset::ChinaTown}},
    {.slot = 9, .englishName = "Matsuri Bayashi", .japaneseName = "祭囃子", .description = "祭囃子風の伴奏で演奏します。",
     .microsecondsPerQuarter = 454545, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 30,
     .instrument = {{{1, 72}, {2, 256}, {3, 256}, {5, 116}, {7, 256}, {9, 3}, {15, 72}}},
     .accompanimentPattern = 30, .harmonyType = 3, .bassPattern = 1, .drumPattern = 28, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 91, .lowestNote = 67, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 20, .reverb = 70},
                {.channel = 9, .volume = 110, .chorus = 20, .reverb = 70}}},
     .adjust = MatsuriDrums},
    {.slot = 10, .englishName = "Indian Traditional", .japaneseName = "ｲﾝﾄﾞ音楽", .description = "ｲﾝﾄﾞ音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 650000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 104}, {2, 87}, {3, 104}, {7, 111}, {9, 3}, {15, 104}}},
     .accompanimentPattern = 7, .secondAccompanimentPattern = 53, .harmonyType = 7, .bassPattern = 2, .drumPattern = 26, .chordSnapping = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 10, .restMode = 0, .ornamentA = 3, .highestNote = 84, .lowestNote = 57, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 30, .reverb = 90},
                {.channel = 2, .volume = 90, .chorus = 20, .reverb = 80},
                {.channel = 3, .volume = 85, .chorus = 30, .reverb = 90},
                {.channel = 9, .volume = 95, .chorus = 30, .reverb = 80}}}},
    {.slot = 11, .englishName = "Gamelan && Flute", .japaneseName = "ｶﾞﾑﾗﾝと笛", .description = "ｶﾞﾑﾗﾝと笛風の伴奏で演奏します。",
     .microsecondsPerQuarter = 650000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 30,
     .instrument = {{{1, 75}, {2, 256}, {3, 113}, {7, 14}, {9, 3}, {15, 75}}},
     .accompanimentPattern = 57, .secondAccompanimentPattern = 38, .harmonyType = 3, .bassPattern = 1, .drumPattern = 24,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 100},
                {.channel = 3, .volume = 90, .chorus = 30, .reverb = 90},
                {.channel = 7, .volume = 80, .chorus = 30, .reverb = 100},
                {.channel = 9, .volume = 90, .chorus = 30, .reverb = 80}}}},
    {.slot = 12, .englishName = "Gamelan", .japaneseName = "ｶﾞﾑﾗﾝ音楽", .description = "ｶﾞﾑﾗﾝ音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 40,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 13}, {2, 256}, {3, 113}, {5, 113}, {7, 14}, {9, 3}, {15, 13}}},
     .accompanimentPattern = 57, .secondAccompanimentPattern = 49, .harmonyType = 3, .bassPattern = 1, .drumPattern = 24, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 30, .reverb = 90},
                {.channel = 3, .volume = 90, .chorus = 30, .reverb = 90},
                {.channel = 7, .volume = 85, .chorus = 30, .reverb = 100},
                {.channel = 9, .volume = 95, .chorus = 30, .reverb = 80}}}},
    {.slot = 13, .englishName = "Okinawa", .japaneseName = "沖縄民謡", .description = "沖縄民謡風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 3, .keyMode = 1, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 106}, {2, 33}, {3, 106}, {5, 115}, {7, 256}, {9, 3}, {15, 106}}},
     .accompanimentPattern = 31, .harmonyType = 3, .bassPattern = 13, .drumPattern = 25, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 30, .reverb = 80},
                {.channel = 2, .volume = 95, .chorus = 20, .reverb = 50},
                {.channel = 3, .volume = 95, .chorus = 30, .reverb = 70},
                {.channel = 9, .volume = 95, .chorus = 30, .reverb = 70}}}},
    {.slot = 14, .englishName = "Okinawa Ocean", .japaneseName = "沖縄の海", .description = "沖縄の海風の伴奏で演奏します。",
     .microsecondsPerQuarter = 650000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 40,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 106}, {2, 33}, {3, 24}, {4, 48}, {7, 256}, {9, 1}, {15, 75}}},
     .accompanimentPattern = 4, .harmonyType = 3, .bassPattern = 13, .drumPattern = 25,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 2, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 1}}},
     .density = {{{4, 40}}},
     .octaveShift = {{{4, -1}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 50, .reverb = 100},
                {.channel = 2, .volume = 90, .chorus = 20, .reverb = 60},
                {.channel = 3, .volume = 90, .chorus = 50, .reverb = 100},
                {.channel = 4, .volume = 80, .chorus = 50, .reverb = 100},
                {.channel = 9, .volume = 80, .chorus = 30, .reverb = 80}}}},
    {.slot = 15, .englishName = "Gagaku", .japaneseName = "雅楽", .description = "雅楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 1200000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 25,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 77}, {2, 256}, {3, 109}, {7, 79}, {9, 256}, {15, 77}}},
     .accompanimentPattern = 14, .secondAccompanimentPattern = 36, .harmonyType = 7, .bassPattern = 1, .drumPattern = 1, .singlePass = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 3, .restMode = 0, .highestNote = 81, .lowestNote = 60, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 20, .reverb = 110},
                {.channel = 3, .volume = 85, .chorus = 20, .reverb = 110},
                {.channel = 7, .volume = 80, .chorus = 20, .reverb = 110}}}},
    {.slot = 16, .englishName = "Chinese Spring", .japaneseName = "中国の春", .description = "中国の春風の伴奏で演奏します。",
     .microsecondsPerQuarter = 850000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 110}, {2, 256}, {3, 15}, {4, 107}, {7, 48}, {9, 256}, {15, 75}}},
     .accompanimentPattern = 40, .secondAccompanimentPattern = 14, .harmonyType = 3, .bassPattern = 1, .drumPattern = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 86, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .density = {{{4, 40}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 110},
                {.channel = 3, .volume = 90, .chorus = 40, .reverb = 100},
                {.channel = 4, .volume = 80, .chorus = 40, .reverb = 100},
                {.channel = 7, .volume = 75, .chorus = 40, .reverb = 110}}}},
    {.slot = 17, .englishName = "China", .japaneseName = "中国伝統音楽", .description = "中国伝統音楽風の伴奏で演奏します。",
     .microsecondsPerQuarter = 750000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 75}, {2, 256}, {3, 15}, {7, 110}, {9, 256}, {15, 110}}},
     .accompanimentPattern = 50, .secondAccompanimentPattern = 42, .harmonyType = 3, .bassPattern = 1, .drumPattern = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 40, .reverb = 100},
                {.channel = 3, .volume = 90, .chorus = 30, .reverb = 90},
                {.channel = 7, .volume = 80, .chorus = 40, .reverb = 100}}}},
    {.slot = 18, .englishName = "Kecak", .japaneseName = "ケチャ", .description = "ケチャ風の伴奏で演奏します。",
     .microsecondsPerQuarter = 500000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 25,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 85}, {2, 52}, {3, 54}, {5, 116}, {7, 53}, {9, 3}, {15, 85}}},
     .accompanimentPattern = 44, .secondAccompanimentPattern = 51, .harmonyType = 7, .bassPattern = 18, .drumPattern = 28, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 2, .restMode = 1, .highestNote = 72, .lowestNote = 55, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 20, .reverb = 80},
                {.channel = 2, .volume = 95, .chorus = 20, .reverb = 70},
                {.channel = 3, .volume = 90, .chorus = 20, .reverb = 80},
                {.channel = 9, .volume = 100, .chorus = 20, .reverb = 70}}},
     .adjust = KecakDrums},
    {.slot = 19, .englishName = "Erhu Music", .japaneseName = "二胡の調べ", .description = "二胡の調べ風の伴奏で演奏します。",
     .microsecondsPerQuarter = 850000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 110}, {2, 33}, {3, 46}, {7, 48}, {9, 22}, {15, 110}}},
     .accompanimentPattern = 40, .secondAccompanimentPattern = 14, .harmonyType = 3, .bassPattern = 13, .drumPattern = 17,
     .part = {{{.channel = 1, .consonance = 9, .rhythmType = 8, .restMode = 0, .ornamentB = 5, .highestNote = 86, .lowestNote = 57, .pitchAlgorithm = 6}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 40, .reverb = 110},
                {.channel = 2, .volume = 90, .chorus = 30, .reverb = 70},
                {.channel = 3, .volume = 90, .chorus = 40, .reverb = 100},
                {.channel = 7, .volume = 75, .chorus = 40, .reverb = 110},
                {.channel = 9, .volume = 60, .chorus = 30, .reverb = 90}}}},
    {.slot = 20, .englishName = "Debayashi", .japaneseName = "出囃子", .description = "出囃子風の伴奏で演奏します。",
     .microsecondsPerQuarter = 600000, .timeClass = 0, .rhythmFeel = 0, .keyMode = 1, .targetMeasures = 25,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 106}, {2, 256}, {3, 106}, {5, 116}, {7, 77}, {9, 3}, {15, 72}}},
     .accompanimentPattern = 59, .secondAccompanimentPattern = 30, .harmonyType = 3, .bassPattern = 1, .drumPattern = 28, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 60, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 20, .reverb = 70},
                {.channel = 3, .volume = 95, .chorus = 20, .reverb = 70},
                {.channel = 7, .volume = 75, .chorus = 20, .reverb = 70},
                {.channel = 9, .volume = 100, .chorus = 20, .reverb = 70}}},
     .adjust = DebayashiDrums},
    {.slot = 21, .englishName = "Matsuri Bayashi", .japaneseName = "阿波踊り", .description = "阿波踊り風の伴奏で演奏します。",
     .microsecondsPerQuarter = 416667, .timeClass = 0, .rhythmFeel = 3, .keyMode = 1, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 72}, {2, 256}, {3, 106}, {5, 115}, {7, 256}, {9, 3}, {15, 72}}},
     .accompanimentPattern = 5, .harmonyType = 3, .bassPattern = 1, .drumPattern = 26, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 5, .restMode = 0, .highestNote = 91, .lowestNote = 67, .pitchAlgorithm = 2}}},
     .mixer = {{{.channel = 1, .volume = 110, .chorus = 20, .reverb = 70},
                {.channel = 3, .volume = 95, .chorus = 20, .reverb = 70},
                {.channel = 9, .volume = 110, .chorus = 20, .reverb = 70}}}},
    {.slot = 22, .englishName = "Deep Africa", .japaneseName = "ﾃﾞｨｰﾌﾟｱﾌﾘｶ", .description = "ﾃﾞｨｰﾌﾟｱﾌﾘｶ風の伴奏で演奏します。",
     .microsecondsPerQuarter = 555556, .timeClass = 0, .rhythmFeel = 0, .keyMode = 2, .targetMeasures = 40,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 85}, {2, 32}, {3, 108}, {5, 116}, {7, 12}, {9, 3}, {15, 85}}},
     .accompanimentPattern = 51, .secondAccompanimentPattern = 49, .harmonyType = 7, .bassPattern = 21, .drumPattern = 29, .secondPartRhythm = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 76, .lowestNote = 55, .pitchAlgorithm = 4}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 30, .reverb = 90},
                {.channel = 2, .volume = 100, .chorus = 20, .reverb = 60},
                {.channel = 3, .volume = 90, .chorus = 30, .reverb = 80},
                {.channel = 9, .volume = 105, .chorus = 30, .reverb = 80}}}},
    {.slot = 23, .englishName = "Tsugaru Shamisen", .japaneseName = "津軽三味線", .description = "津軽三味線風の伴奏で演奏します。",
     .microsecondsPerQuarter = 400000, .timeClass = 0, .rhythmFeel = 1, .keyMode = 2, .targetMeasures = 30,
     .files = KnowledgeFiles::Second,
     .instrument = {{{1, 106}, {2, 256}, {3, 106}, {7, 116}, {9, 256}, {15, 106}}},
     .accompanimentPattern = 47, .secondAccompanimentPattern = 5, .harmonyType = 3, .bassPattern = 1, .drumPattern = 1,
     .part = {{{.channel = 1, .consonance = 0, .rhythmType = 1, .restMode = 0, .highestNote = 84, .lowestNote = 55, .pitchAlgorithm = 5}}},
     .mixer = {{{.channel = 1, .volume = 115, .chorus = 10, .reverb = 60},
                {.channel = 3, .volume = 100, .chorus = 10, .reverb = 60},
                {.channel = 7, .volume = 80, .chorus = 10, .reverb = 60}}},
     .presets = {GridPreset::TsugaruShamisen}},
};

}  // namespace

// The span views the static table without copying it and stays valid while the program runs. The
// 24 rows stand in slot order, 0 to 23, and fill kStyleSlotCount exactly, so one more style would
// need a larger count as well as a row. Slot 0 carries names only. A row names just the fields it
// sets, and C++ requires designated initialisers to follow the order in which StyleRow declares
// its fields, so a new field has to go in at its proper place.
std::span<const StyleRow> EthnicEastStyles() { return kRows; }

}  // namespace tonkura
