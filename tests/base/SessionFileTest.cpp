// Session files: what the writer writes the reader gives back bit for bit; every damaged byte is
// caught and placed at the right frame; a file cut anywhere plays its whole blocks; records that
// pass their CRC but break a rule are refused; an existing file is never replaced.

#include "base/SessionReader.h"
#include "base/SessionWriter.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

namespace {

// Opened in binary mode so that no byte is translated on the way in. A file that cannot be opened
// gives an empty string, since the iterators then stand at the end at once.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives -1 when stat fails, so that a missing file differs from an empty one. writeSample calls
// this while the writer is still open, so it sees only the bytes that have already left the
// writer.
long long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// The format version and the frame cap keep their defaults here; the tests about them set their
// own. The first CRC has its top bit set, so a reader that went through a signed 32-bit value on
// the way to a wider one would show.
SessionHeader sampleHeader() {
    SessionHeader h;
    h.programVersion = "1.0.0";
    h.versionMode = 2;
    h.windowWidth = 320;
    h.windowHeight = 240;
    h.objects = {"Resources/objects.txt", 1234, 0xDEADBEEFu};
    h.sky = {"Resources/skybox-clouds.bmp", 3145782, 0x01020304u};
    return h;
}

// What a to d hold depends on the kind. Reshape has width and height in a and b; Motion has the
// position there. Key and Special have the key in a and the position in b and c. Mouse has the
// button in a, its state (0 or 1) in b and the position in c and d. Fields a kind does not use
// stay 0.
SessionEvent makeEvent(SessionRecord kind, int a, int b, int c = 0, int d = 0) {
    return SessionEvent{kind, a, b, c, d};
}

// A file of three blocks: frames 1-3 (with events), frames 4-5, then the closing record. The
// sizes after each block tell which bytes belong to which block.
struct SampleFile {
    std::string path;
    std::string bytes;
    std::vector<long long> blockEnds; // file size after the header, block 1, block 2, the close
    // 5e-324 is the smallest positive double and 1/60 has no exact binary form, so rounding or
    // flushing to zero anywhere between writer and reader would change a step.
    std::vector<double> steps{1.0 / 60.0, 0.0, 5e-324, 0.1, 0.016666666666666666};
};

// Checks with EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
// function that returns one. Each file size is taken right after the call that should have put a
// block out, so the order of calls and size readings is what gives blockEnds its meaning.
SampleFile writeSample(const testsupport::ScratchDir& dir) {
    SampleFile f;
    f.path = dir.path("run.nrec");
    SessionWriter w;
    std::string why;
    // The 0 here and the last argument of each endFrame are the clock in ms, handed in by the
    // caller. That lets the test place the flushes exactly, without waiting for real time to pass.
    EXPECT_TRUE(w.open(f.path, sampleHeader(), 0, why)) << why;
    f.blockEnds.push_back(fileSize(f.path));
    w.event(makeEvent(SessionRecord::Reshape, 320, 240));
    w.event(makeEvent(SessionRecord::Key, 'd', 10, 20));
    w.endFrame(f.steps[0], true, 0x11111111u, 10);
    // A negative coordinate and one exactly at the bound are both valid; the cases further down go
    // one past the bound and are refused.
    w.event(makeEvent(SessionRecord::Mouse, 3, 0, -5, SESSION_MAX_COORDINATE));
    w.event(makeEvent(SessionRecord::Motion, -1, 2));
    // Frame 2 goes without a checksum, so the reader must give hasChecksum as false for this frame
    // and true for the other four.
    w.endFrame(f.steps[1], false, 0, 20);
    w.event(makeEvent(SessionRecord::Special, 69, 1, 2));
    // Past the flush interval: frames 1 to 3 go out as one block.
    w.endFrame(f.steps[2], true, 0x33333333u, SessionWriter::FLUSH_INTERVAL_MS);
    f.blockEnds.push_back(fileSize(f.path));
    w.endFrame(f.steps[3], true, 0x44444444u, SessionWriter::FLUSH_INTERVAL_MS + 10);
    // The interval counts from the last flush, which came at FLUSH_INTERVAL_MS. Frame 4, 10 ms
    // later, is held back; frame 5, exactly one interval later, takes both out as block 2.
    w.endFrame(f.steps[4], true, 0x55555555u, SessionWriter::FLUSH_INTERVAL_MS * 2);
    f.blockEnds.push_back(fileSize(f.path));
    // No finished frame is held back at this point, so the last block holds the closing record and
    // no frames.
    EXPECT_TRUE(w.close());
    f.blockEnds.push_back(fileSize(f.path));
    f.bytes = readFile(f.path);
    return f;
}

// Compares the bytes because == would call 0.0 and -0.0 equal, and the promise is that a step
// comes back bit for bit.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SessionFileTest, TheReaderGivesBackWhatTheWriterWrote) {
    testsupport::ScratchDir dir;
    const SampleFile f = writeSample(dir);
    SessionRecording r;
    const SessionReadResult result = readSession(f.bytes, r);
    ASSERT_EQ(result.status, SessionStatus::Complete);
    // For a complete file the result's frame is the number of frames read.
    EXPECT_EQ(result.frame, 5u);
    EXPECT_TRUE(r.closed);

    const SessionHeader expected = sampleHeader();
    EXPECT_EQ(r.header.programVersion, expected.programVersion);
    EXPECT_EQ(r.header.versionMode, 2);
    EXPECT_EQ(r.header.windowWidth, 320);
    EXPECT_EQ(r.header.windowHeight, 240);
    EXPECT_EQ(r.header.objects.name, expected.objects.name);
    EXPECT_EQ(r.header.objects.size, expected.objects.size);
    EXPECT_EQ(r.header.objects.crc, expected.objects.crc);
    EXPECT_EQ(r.header.sky.name, expected.sky.name);
    EXPECT_EQ(r.header.sky.size, expected.sky.size);
    EXPECT_EQ(r.header.sky.crc, expected.sky.crc);

    ASSERT_EQ(r.frames.size(), 5u);
    for (size_t i = 0; i < f.steps.size(); ++i) {
        EXPECT_TRUE(sameBits(r.frames[i].step, f.steps[i])) << "frame " << i + 1;
    }
    const std::uint32_t counts[] = {2, 2, 1, 0, 0};
    // firstEvent is an index into the one event list that all frames share, so it is the sum of
    // the counts before it: 0, 0+2, 2+2, 4+1, 5+0. Frames 4 and 5 have no events and their index
    // equals the size of the list, so it may be used only together with eventCount.
    const std::uint32_t firsts[] = {0, 2, 4, 5, 5};
    const bool checked[] = {true, false, true, true, true};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r.frames[i].eventCount, counts[i]) << "frame " << i + 1;
        EXPECT_EQ(r.frames[i].firstEvent, firsts[i]) << "frame " << i + 1;
        EXPECT_EQ(r.frames[i].hasChecksum, checked[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(r.frames[0].checksum, 0x11111111u);
    EXPECT_EQ(r.frames[4].checksum, 0x55555555u);

    ASSERT_EQ(r.events.size(), 5u);
    // Index 2 is the first event of frame 2, after the two of frame 1. Mouse is the kind that
    // fills all four fields, so it is checked whole.
    const SessionEvent& mouse = r.events[2];
    EXPECT_EQ(mouse.kind, SessionRecord::Mouse);
    EXPECT_EQ(mouse.a, 3);
    EXPECT_EQ(mouse.b, 0);
    EXPECT_EQ(mouse.c, -5);
    EXPECT_EQ(mouse.d, SESSION_MAX_COORDINATE);
    EXPECT_EQ(r.events[0].kind, SessionRecord::Reshape);
    EXPECT_EQ(r.events[1].a, 'd');
    EXPECT_EQ(r.events[3].a, -1);
    EXPECT_EQ(r.events[4].kind, SessionRecord::Special);
    EXPECT_EQ(r.events[4].a, 69);
}

// The writer keeps finished frames back only until the flush interval has passed, so a run that
// is killed loses less than a second.
TEST(SessionFileTest, FramesReachTheFileOnceTheIntervalHasPassed) {
    testsupport::ScratchDir dir;
    const SampleFile f = writeSample(dir);
    // Stops the test here if a size is missing, since the lines below index all four.
    ASSERT_EQ(f.blockEnds.size(), 4u);
    EXPECT_GT(f.blockEnds[0], 0);
    // Frames 1 and 2 waited; the third, past the interval, took all three out.
    EXPECT_GT(f.blockEnds[1], f.blockEnds[0]);
    EXPECT_GT(f.blockEnds[2], f.blockEnds[1]);
    EXPECT_GT(f.blockEnds[3], f.blockEnds[2]);

    // What a kill leaves after each block replays those blocks' frames.
    const std::uint64_t framesBefore[] = {0, 3, 5};
    // Three rounds for four sizes: the file up to the fourth size is the whole one, which reads as
    // Complete and not as EndsEarly.
    for (int b = 0; b < 3; ++b) {
        SessionRecording r;
        const SessionReadResult result =
            readSession(f.bytes.substr(0, static_cast<size_t>(f.blockEnds[static_cast<size_t>(b)])), r);
        EXPECT_EQ(result.status, SessionStatus::EndsEarly) << "after block " << b;
        EXPECT_EQ(result.frame, framesBefore[b]) << "after block " << b;
        EXPECT_EQ(r.frames.size(), framesBefore[b]) << "after block " << b;
    }
}

// The block a byte lies in, as the frame the reader must name: 0 for the magic and the header,
// else one past the frames of the whole blocks before it.
std::uint64_t damagedFrameAt(const SampleFile& f, long long position) {
    // One entry for each size in blockEnds: the header, block 1 from frame 1, block 2 from frame
    // 4, and the closing block, which comes after frame 5 and so counts as frame 6. A byte at
    // position blockEnds[1] is the first of block 2, and the strict comparison below gives it
    // frame 4.
    const std::uint64_t firstFrameOfBlock[] = {0, 1, 4, 6};
    for (size_t b = 0; b < f.blockEnds.size(); ++b) {
        if (position < f.blockEnds[b]) {
            return firstFrameOfBlock[b];
        }
    }
    // No frame of the sample has this number, so a position past the end of the file would fail
    // the comparison in the test.
    return 99;
}

// Damage has to be told from the other outcomes too. A changed byte in a block's length must not
// pass for a file that ends early, one in the format version must not pass for another version,
// and one in the magic must still count as a damaged recording rather than as no recording at all.
TEST(SessionFileTest, EveryDamagedByteIsCaughtAtItsFrame) {
    testsupport::ScratchDir dir;
    const SampleFile f = writeSample(dir);
    for (size_t position = 0; position < f.bytes.size(); ++position) {
        // The lowest bit, the highest bit and all eight bits. None of the three is zero, so the
        // byte differs from the original in each round.
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string damaged = f.bytes;
            damaged[position] = static_cast<char>(damaged[position] ^ flip);
            SessionRecording r;
            const SessionReadResult result = readSession(damaged, r);
            ASSERT_EQ(result.status, SessionStatus::Damaged)
                << "byte " << position << " flipped by " << int(flip);
            ASSERT_EQ(result.frame, damagedFrameAt(f, static_cast<long long>(position)))
                << "byte " << position << " flipped by " << int(flip);
        }
    }
}

// Starts at the full magic, because a file cut inside it can no longer be known as a recording and
// gives NotARecording. Stops one byte before the full size, because the whole file is Complete.
TEST(SessionFileTest, AFileCutAnywherePlaysItsWholeBlocksOnly) {
    testsupport::ScratchDir dir;
    const SampleFile f = writeSample(dir);
    for (size_t length = sizeof SESSION_MAGIC; length < f.bytes.size(); ++length) {
        SessionRecording r;
        const SessionReadResult result = readSession(f.bytes.substr(0, length), r);
        std::uint64_t whole = 0;
        // The larger size is asked first, or a cut after block 2 would be counted as 3 frames. A
        // cut exactly at the end of a block keeps that block, hence >=. A cut inside the closing
        // block still plays all 5 frames.
        if (static_cast<long long>(length) >= f.blockEnds[2]) {
            whole = 5;
        } else if (static_cast<long long>(length) >= f.blockEnds[1]) {
            whole = 3;
        }
        ASSERT_EQ(result.status, SessionStatus::EndsEarly) << "cut at " << length;
        ASSERT_EQ(result.frame, whole) << "cut at " << length;
        ASSERT_EQ(r.frames.size(), whole) << "cut at " << length;
    }
}

// A file built record by record, its blocks framed and checked as the writer does, so that a
// record can break a rule while every CRC-32 holds.
std::string fileOf(const std::string& header, const std::vector<std::string>& blocks) {
    // The length is passed so that the whole array is copied; without it the string would end at
    // the first zero byte.
    std::string bytes(SESSION_MAGIC, sizeof SESSION_MAGIC);
    // The header is framed and checked like any other block, so damage to it is found by its CRC
    // as well.
    bytes += encodeBlock(header);
    for (const std::string& b : blocks) {
        bytes += encodeBlock(b);
    }
    return bytes;
}

// The step travels as the 64 bits of the double. This is also how the tests get NaN, infinity and
// negative steps into a file whose CRC holds.
std::string stepRecord(double step) {
    std::string out;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &step, sizeof bits);
    putU8(out, 'S');
    putU64(out, bits);
    return out;
}

// The closing record carries the number of frames in the whole file, not in its own block, and the
// reader refuses a count that does not match.
std::string endRecord(std::uint64_t frames) {
    std::string out;
    putU8(out, 'E');
    putU64(out, frames);
    return out;
}

// A checksum belongs to the step record before it, at most one for each step, so the tests put it
// after stepRecord.
std::string checksumRecord(std::uint32_t value) {
    std::string out;
    putU8(out, 'C');
    putU32(out, value);
    return out;
}

// Events that break a rule are encoded here like any other, which leaves it to the reader to
// refuse them.
std::string eventRecord(const SessionEvent& e) {
    std::string out;
    encodeEvent(out, e);
    return out;
}

std::string headerWith(int mode, int width, int height) {
    SessionHeader h = sampleHeader();
    h.versionMode = mode;
    h.windowWidth = width;
    h.windowHeight = height;
    return encodeHeader(h);
}

// The frame named is the first one of the block that holds the bad record, not the frame the
// record itself belongs to. In "a negative step" the second step is the bad one, but both lie in
// the first block, so frame 1 is named. In the cases with a sound first block of one frame it is
// 2, and for a fault in the header it is 0.
TEST(SessionFileTest, RecordsThatBreakARuleAreDamageDespiteTheirCrc) {
    const std::string good = headerWith(3, 800, 600);
    const std::string step = stepRecord(0.01);
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t frame;
    } cases[] = {
        {"version mode 0", fileOf(headerWith(0, 800, 600), {endRecord(0)}), 0},
        {"version mode 4", fileOf(headerWith(4, 800, 600), {endRecord(0)}), 0},
        {"window of no width", fileOf(headerWith(3, 0, 600), {endRecord(0)}), 0},
        {"window past the X limit", fileOf(headerWith(3, 800, 32768), {endRecord(0)}), 0},
        {"bytes after the header's fields", fileOf(good + "x", {endRecord(0)}), 0},
        {"a step that is not a number", fileOf(good, {stepRecord(std::nan("")) + endRecord(1)}), 1},
        {"an endless step",
         fileOf(good, {stepRecord(std::numeric_limits<double>::infinity()) + endRecord(1)}), 1},
        {"a negative step", fileOf(good, {step + stepRecord(-0.01) + endRecord(2)}), 1},
        {"an unknown record", fileOf(good, {step + "Z" + endRecord(1)}), 1},
        {"a checksum before any step", fileOf(good, {checksumRecord(1) + step + endRecord(1)}), 1},
        {"two checksums for a frame",
         fileOf(good, {step + checksumRecord(1) + checksumRecord(1) + endRecord(1)}), 1},
        {"a closing record with another count", fileOf(good, {step + endRecord(2)}), 1},
        {"a record after the close", fileOf(good, {step + endRecord(1) + step}), 1},
        {"a block after the close", fileOf(good, {step + endRecord(1), step}), 2},
        {"an empty block after the close", fileOf(good, {step + endRecord(1), ""}), 2},
        {"a key past a byte",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Key, 256, 0)) + step + endRecord(1)}), 1},
        {"a mouse state of 2",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Mouse, 0, 2)) + step + endRecord(1)}), 1},
        {"a negative reshape",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Reshape, -1, 5)) + step + endRecord(1)}), 1},
        {"a record cut short in its block", fileOf(good, {step.substr(0, 5)}), 1},
        // Pointer positions no screen has: their differences would overflow an int.
        {"a press at the smallest int",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Mouse, 0, 0, INT_MIN, 0)) + step + endRecord(1)}),
         1},
        {"a motion to the largest int",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Motion, INT_MAX, 0)) + step + endRecord(1)}), 1},
        {"a motion just past the bound",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Motion, 0, -SESSION_MAX_COORDINATE - 1)) + step +
                       endRecord(1)}),
         1},
        {"a key pressed far outside",
         fileOf(good, {eventRecord(makeEvent(SessionRecord::Key, 'd', SESSION_MAX_COORDINATE + 1, 0)) + step +
                       endRecord(1)}),
         1},
        {"a special key pressed far outside",
         fileOf(good,
                {step, eventRecord(makeEvent(SessionRecord::Special, 1, 0, INT_MIN)) + step + endRecord(2)}),
         2},
        {"an unknown record in the second block", fileOf(good, {step, "\x01"}), 2},
    };
    for (const auto& c : cases) {
        SessionRecording r;
        const SessionReadResult result = readSession(c.bytes, r);
        EXPECT_EQ(result.status, SessionStatus::Damaged) << c.what;
        EXPECT_EQ(result.frame, c.frame) << c.what;
    }
    // The same rules hold a sound file: the cases differ from it only in what they name.
    SessionRecording r;
    // The checksum value 7 is arbitrary: the reader hands checksums on and does not compare them
    // with anything.
    EXPECT_EQ(readSession(fileOf(good, {step + checksumRecord(7) + endRecord(1)}), r).status,
              SessionStatus::Complete);
}

TEST(SessionFileTest, FormatVersionsOneToThreeAreReadAndOthersNamed) {
    // 0 and 4 lie just outside the accepted range. 0xFFFFFFFF would be -1 if the version were held
    // as a signed int.
    for (const std::uint32_t version : {0u, 1u, 2u, 3u, 4u, 0xFFFFFFFFu}) {
        SessionHeader h = sampleHeader();
        h.formatVersion = version;
        SessionRecording r;
        const SessionReadResult result = readSession(fileOf(encodeHeader(h), {endRecord(0)}), r);
        if (version >= 1 && version <= 3) {
            EXPECT_EQ(result.status, SessionStatus::Complete) << version;
            EXPECT_EQ(r.header.formatVersion, version);
        } else {
            EXPECT_EQ(result.status, SessionStatus::OtherVersion) << version;
            // The version found is handed back as well, so that a caller can name it in its
            // message.
            EXPECT_EQ(result.version, version);
        }
    }
}

// From format 3 the header holds the frame cap the run had (0 to 1000); earlier ones hold none,
// and count as the default cap of 60.
TEST(SessionFileTest, TheFrameCapIsInTheHeaderFromFormatThree) {
    // The cap is what the header is given and readCap what the reader must return. With versions 1
    // and 2 a cap of 2 goes in and 60 comes out, because encodeHeader leaves the field out for
    // them. In the refused case readCap is not looked at.
    const struct {
        std::uint32_t version;
        int cap;
        bool sound;
        int readCap;
    } cases[] = {{3, 2, true, 2},     {3, 0, true, 0},  {3, 1000, true, 1000},
                 {3, 1001, false, 0}, {2, 2, true, 60}, {1, 2, true, 60}};
    for (const auto& c : cases) {
        SessionHeader h = sampleHeader();
        h.formatVersion = c.version;
        h.frameRateCap = c.cap;
        SessionRecording r;
        const SessionReadResult result = readSession(fileOf(encodeHeader(h), {endRecord(0)}), r);
        EXPECT_EQ(result.status, c.sound ? SessionStatus::Complete : SessionStatus::Damaged) << c.cap;
        if (c.sound) {
            EXPECT_EQ(r.header.frameRateCap, c.readCap) << c.version << " " << c.cap;
        }
    }
    // A format-2 header with a cap after it, or a format-3 one without, is damaged.
    SessionHeader h = sampleHeader();
    h.formatVersion = 3;
    std::string three = encodeHeader(h);
    SessionRecording r;
    std::string two = three;
    // The version is the first field of the header, lowest byte first, so this one byte turns 3
    // into 2. The four bytes of the cap are then left over after the last field of format 2.
    // fileOf computes the CRC afterwards, so the layout is the only thing wrong.
    two[0] = 2;
    EXPECT_EQ(readSession(fileOf(two, {endRecord(0)}), r).status, SessionStatus::Damaged);
    // The cap is the last field and takes four bytes, so without them a format-3 header is too
    // short.
    three.resize(three.size() - 4);
    EXPECT_EQ(readSession(fileOf(three, {endRecord(0)}), r).status, SessionStatus::Damaged);
}

// Read in blocks, a file hands over the frames and events that it gives read whole, block by
// block, with the same outcome: whole, cut inside its last block, damaged in its last block.
TEST(SessionFileTest, ReadInBlocksGivesWhatReadWholeGives) {
    const std::string key = eventRecord(makeEvent(SessionRecord::Key, 'd', 1, 2));
    const std::string frame = key + key + stepRecord(0.02) + checksumRecord(9);
    // Four frames in three blocks. Frame 1 has 2 events; the extra key at the start of block 2
    // gives frame 2 three; frame 3 has 2 and frame 4 none. The key after the last step belongs to
    // no frame, and the file is still complete.
    const std::vector<std::string> blocks = {frame, key + frame + frame,
                                             stepRecord(0.5) + key + endRecord(4)};
    std::string whole = fileOf(headerWith(3, 800, 600), blocks);
    std::string damaged = whole;
    // Both this byte and the five cut off below lie in the last block, so the first two blocks are
    // still handed over in these cases.
    damaged[damaged.size() - 3] ^= 1;
    for (const std::string& bytes : {whole, whole.substr(0, whole.size() - 5), damaged}) {
        SessionRecording all;
        const SessionReadResult expected = readSession(bytes, all);
        std::istringstream in(bytes);
        SessionRecording block;
        std::vector<SessionFrame> frames;
        std::vector<SessionEvent> events;
        int handed = 0;
        const SessionReadResult result = readSessionInBlocks(in, block, [&](const SessionRecording& b) {
            ++handed;
            // A copy, because firstEvent is rewritten below while the block handed over is const.
            for (SessionFrame f : b.frames) {
                for (std::uint32_t i = 0; i < f.eventCount; ++i) {
                    events.push_back(b.events[f.firstEvent + i]);
                }
                // Within a block firstEvent points into that block's events, so it is moved to the
                // list of all events. For frame 2, two events were there before and three were
                // added: 5 - 3 = 2, the index that reading the file whole gives.
                f.firstEvent = static_cast<std::uint32_t>(events.size() - f.eventCount);
                frames.push_back(f);
            }
            EXPECT_LE(b.frames.size(), 2u) << "only one block's frames are held";
        });
        EXPECT_EQ(result.status, expected.status);
        EXPECT_EQ(result.frame, expected.frame);
        // A block is handed over only once it has been found whole and sound, so a cut or damaged
        // last block is not handed over at all.
        EXPECT_EQ(handed, expected.status == SessionStatus::Complete ? 3 : 2);
        ASSERT_EQ(frames.size(), all.frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].step, all.frames[i].step) << i;
            EXPECT_EQ(frames[i].eventCount, all.frames[i].eventCount) << i;
            EXPECT_EQ(frames[i].firstEvent, all.frames[i].firstEvent) << i;
            EXPECT_EQ(frames[i].hasChecksum, all.frames[i].hasChecksum) << i;
        }
        // The header is read once at the start and must still be there after the last block.
        EXPECT_EQ(block.header.windowWidth, 800);
    }
}

// One frame holds at most SESSION_MAX_FRAME_EVENTS events: the reader refuses more, naming the
// frame, and the writer keeps no more of a frame's events, so that what it writes is read back.
TEST(SessionFileTest, AFrameHoldsAtMostTheLimitOfEvents) {
    const std::string step = stepRecord(0.01);
    std::string full;
    for (std::uint32_t i = 0; i < SESSION_MAX_FRAME_EVENTS; ++i) {
        full += eventRecord(makeEvent(SessionRecord::Key, '.', 0, 0));
    }
    SessionRecording r;
    // Exactly the limit is accepted. The one frame in the first block makes the full frame number
    // 2, so a reader that named the block's first frame or the file's first would still be told
    // apart from one that named 1.
    EXPECT_EQ(readSession(fileOf(headerWith(3, 800, 600), {step, full + step + endRecord(2)}), r).status,
              SessionStatus::Complete);
    EXPECT_EQ(r.frames[1].eventCount, SESSION_MAX_FRAME_EVENTS);
    const std::string over = full + eventRecord(makeEvent(SessionRecord::Key, '.', 0, 0));
    const SessionReadResult result =
        readSession(fileOf(headerWith(3, 800, 600), {step, over + step + endRecord(2)}), r);
    EXPECT_EQ(result.status, SessionStatus::TooManyEvents);
    EXPECT_EQ(result.frame, 2u);
    EXPECT_FALSE(result.afterLastFrame);
    // Too many after the last frame, before the closing record: named as such, after frame 2.
    const SessionReadResult after =
        readSession(fileOf(headerWith(3, 800, 600), {step, step + over + endRecord(2)}), r);
    EXPECT_EQ(after.status, SessionStatus::TooManyEvents);
    EXPECT_EQ(after.frame, 2u);
    // The frame number is 2 in both cases, so this flag alone tells events inside frame 2 from
    // events after it.
    EXPECT_TRUE(after.afterLastFrame);

    testsupport::ScratchDir dir;
    SessionWriter w;
    std::string why;
    ASSERT_TRUE(w.open(dir.path("full.nrec"), sampleHeader(), 0, why)) << why;
    // event() returns whether the event was kept. The limit counts the events of the current
    // frame, and endFrame starts the count again.
    for (std::uint32_t i = 0; i < SESSION_MAX_FRAME_EVENTS; ++i) {
        ASSERT_TRUE(w.event(makeEvent(SessionRecord::Motion, 1, 2)));
    }
    EXPECT_FALSE(w.event(makeEvent(SessionRecord::Motion, 1, 2)));
    // The clock stays at 0 for both frames, so no flush interval passes and close() has to write
    // everything.
    w.endFrame(0.01, true, 1, 0);
    EXPECT_TRUE(w.event(makeEvent(SessionRecord::Motion, 1, 2))) << "the next frame starts empty";
    w.endFrame(0.01, true, 2, 0);
    ASSERT_TRUE(w.close());
    // r still holds what the earlier reads left in it; the two frames counted below show that
    // readSession starts it afresh.
    EXPECT_EQ(readSession(readFile(dir.path("full.nrec")), r).status, SessionStatus::Complete);
    ASSERT_EQ(r.frames.size(), 2u);
    // The refused event left no trace: the frame has exactly the limit, and the reader accepts it.
    EXPECT_EQ(r.frames[0].eventCount, SESSION_MAX_FRAME_EVENTS);
    EXPECT_EQ(r.frames[1].eventCount, 1u);
}

// Read from a stream, a file gives what it gives read whole; one that is no recording is refused
// after its first bytes, so that a large video costs no more than a few bytes read.
TEST(SessionFileTest, AStreamIsReadAsFarAsItsBlocksGo) {
    testsupport::ScratchDir dir;
    const SampleFile f = writeSample(dir);
    for (std::size_t length :
         {f.bytes.size(), static_cast<std::size_t>(f.blockEnds[1]) + 3, std::size_t{3}}) {
        // The three lengths are the whole file, a cut three bytes into block 2 and a cut inside
        // the magic, which give three different outcomes.
        std::istringstream in(f.bytes.substr(0, length));
        SessionRecording fromStream;
        SessionRecording whole;
        const SessionReadResult a = readSession(in, fromStream);
        const SessionReadResult b = readSession(f.bytes.substr(0, length), whole);
        EXPECT_EQ(a.status, b.status) << length;
        EXPECT_EQ(a.frame, b.frame) << length;
        EXPECT_EQ(fromStream.frames.size(), whole.frames.size()) << length;
    }
    // The length is given because the text starts with zero bytes and would otherwise be taken as
    // empty. The literal is in two parts because f is a hex digit, and \x18 followed directly by
    // it would be read as one longer escape.
    std::string video("\x00\x00\x00\x18"
                      "ftypmp42",
                      12);
    video.append(1 << 20, 'v');
    std::istringstream in(video);
    SessionRecording r;
    EXPECT_EQ(readSession(in, r).status, SessionStatus::NotARecording);
    EXPECT_LE(in.tellg(), std::streampos(16 + 8)) << "read past the magic and a block's length";
}

// A file that merely starts wrong is told from a recording with a damaged magic: one changed byte
// there still gives Damaged at frame 0, while these, with little or nothing of the magic, are no
// recordings.
TEST(SessionFileTest, WhatIsNoRecordingIsSaidToBeNone) {
    std::string bmp = "BM";
    bmp.append(200, '\0');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"an empty file", ""},
        {"a text file", "2\nSPHERE 0 0 0 300 200 0 1 0 0\nSPHERE 45 -1000 1000 150 100 0 0 0.5 1\n"},
        {"a BMP file", bmp},
        {"the magic alone, cut", std::string(SESSION_MAGIC, 5)},
        {"zeros", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SessionRecording r;
        EXPECT_EQ(readSession(c.bytes, r).status, SessionStatus::NotARecording) << c.what;
    }
}

// A refused open leaves the writer closed and ready for another try, which is why the same writer
// can be used for the second path.
TEST(SessionFileTest, AnExistingFileIsNeverReplaced) {
    testsupport::ScratchDir dir;
    const std::string path = dir.write("taken.nrec", "someone else's file");
    SessionWriter w;
    std::string why;
    EXPECT_FALSE(w.open(path, sampleHeader(), 0, why));
    EXPECT_EQ(why, "it exists already");
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(readFile(path), "someone else's file");
    // A folder that does not exist says so too.
    EXPECT_FALSE(w.open(dir.path("missing/run.nrec"), sampleHeader(), 0, why));
    // This is the system's own text for ENOENT, where the message for an existing file is the
    // writer's own.
    EXPECT_EQ(why, "No such file or directory");
}

TEST(SessionFileTest, FileStampsHoldSizeAndCrc) {
    testsupport::ScratchDir dir;
    FileStamp stamp;
    std::string why;
    // The CRC-32 of "123456789" is the check value of the standard polynomial.
    ASSERT_TRUE(stampFile(dir.write("digits", "123456789"), stamp, why)) << why;
    // The size counts the nine digits alone, so dir.write must add no newline, which would change
    // the CRC too.
    EXPECT_EQ(stamp.size, 9u);
    EXPECT_EQ(stamp.crc, 0xCBF43926u);
    EXPECT_FALSE(stampFile(dir.path("none"), stamp, why));
    EXPECT_EQ(why, "it does not exist");
    // path() without a name gives the folder itself. On POSIX systems a directory can be opened
    // for reading and fails only when it is read, so it needs a reason of its own.
    EXPECT_FALSE(stampFile(dir.path(), stamp, why));
    EXPECT_EQ(why, "it is a directory");
}

} // namespace
