/*
 * Holds the table of command-line verbs. Each entry pairs a verb's name with a one-line summary,
 * its full usage and help text, and the function that runs it. The run functions are declared
 * first so the table can name them; each takes the remaining arguments by value, so a verb works
 * on its own copy. verbs() builds the table once and returns the same vector on every call, in the
 * order listed here. The help texts are what users read about options, outputs and exit statuses,
 * so a change to a verb's behaviour must be matched in its entry.
 */
#include "cli/cli.h"

namespace rq810::cli {

// Runs 'new'. Its help promises the image the desktop tool saves after File > New for --band 0, 1
// or 2 (0 when absent). The image is built from the settings file in force, looked for in the
// program folder, then the per-user file, then the built-in template, unless --settings names one.
// The help also promises the settings file is never written.
int runNew(std::vector<std::string> args);
// Runs 'resave': open IN and save it with no edit. The help requires IN to be an 8192-byte data
// file. import-channels' help relies on this output: an unchanged channel export imported back
// must give the image resave writes, so the two must stay equal.
int runResave(std::vector<std::string> args);
// Runs 'diff'. The plain form prints one line per differing address; --explain prints one line per
// field, and --format csv adds a bits column written as 0xAAAA:MM. Exit 0 means equal, 1 means
// different even if only in bytes left out, and 2 means an unreadable or non-data file or bad
// usage. audit prints these explained lines too, so their wording is shared.
int runDiff(std::vector<std::string> args);
// Runs 'audit': it reads every --port radio at once, as read does, and compares each with FILE,
// with the file's value first. Its statuses rank differently from diff's: 2 when any radio was not
// read or was stopped, else 1 when any differs, else 0. Each radio adds a jobs.csv line 'audited:
// same' or 'audited: differs N', and N also counts differences only --all shows.
int runAudit(std::vector<std::string> args);
// Runs 'channels': CSV of the open channels, left group first. With --format chirp it writes the
// community layout for positions 00-99 of one group, where Location is position + 1, so position
// 00 is Location 1. Fields that layout cannot carry are named on stderr once per kind. The mapping
// must stay the one import-channels reads.
int runChannels(std::vector<std::string> args);
// Runs 'import-channels'. A row that cannot be applied, or a channel listed twice, means nothing
// is written and the status is 1. Values the rules change are warnings unless --strict makes them
// errors, but stray marks at the ends of number fields are always warnings. In community files the
// position is Location minus a base of 0 or 1; with base 1, Location 12 lands on position 11.
int runImportChannels(std::vector<std::string> args);
// Runs 'channels-move'. Moving FROM to TO shifts the records between by one toward FROM, as
// repeated Move Up or Move Down would. For example, moving 03 to 06 puts the old 04, 05 and 06 at
// 03, 04 and 05. Both positions must lie in 00-99 or both in L0-U1, and CALL and VFO never move.
int runChannelsMove(std::vector<std::string> args);
// Runs 'channels-copy': N whole records, closed ones included, from FROM downward to TO downward,
// possibly into the other group. A paste may not leave 00-99 or L0-U1. When the records do not
// fit, nothing is written and the status is 1; for example, 3 records pasted at 98 are refused.
int runChannelsCopy(std::vector<std::string> args);
// Runs 'channels-sort': it orders positions --from to --to (default 00 to 99) by receive frequency
// or by name. Closed positions go last, and records with equal keys keep their order. The range
// must lie wholly in 00-99 or wholly in L0-U1.
int runChannelsSort(std::vector<std::string> args);
// Runs 'info', which prints four lines: the band from the byte at 0x1F05 (or 'unknown' with the
// byte), the software version, the last write date, and the open memory channel count per group.
// write's help takes its expected band from the same 0x1F05 byte.
int runInfo(std::vector<std::string> args);
// Runs 'read'. FILE is written only after a complete read, and a stopped read writes no file. A
// --start/--end read fills the rest from the new image of the band in force. With several ports
// the n-th image goes to FILE with -n before the extension (radio.dat gives radio-1.dat), and one
// port failing does not stop the others.
int runRead(std::vector<std::string> args);
// Runs 'write', whose help covers the most: a band handshake against FILE's 0x1F05 byte, an
// optional verify, --repeat for one radio after another, and per-radio DTMF or MSK IDs kept in
// Backups/ids.csv before the first block, so no ID goes to two radios. A first signal finishes a
// radio already receiving blocks; a second cuts the write at the next block.
int runWrite(std::vector<std::string> args);
// Runs 'ids', which lists Backups/ids.csv. Without NAME it prints one line per sequence with its
// rule and how many IDs went to radios; with NAME it prints one line per ID with its state, port
// and time. It exits 1 when the record cannot be read or holds no such sequence.
int runIds(std::vector<std::string> args);
// Runs 'print': a PDF holding the tables LIST names, separated by commas, with info,channels as
// the default; 'all' in LIST acts as --all. It needs no display. Its texts follow the settings'
// interface language unless --language picks en or zh.
int runPrint(std::vector<std::string> args);

// Callers get a reference to one shared vector, never a copy, and its entries keep the order
// written below.
const std::vector<Verb>& verbs() {
    // A function-local static: C++ initialises it once, on the first call, even if first calls run
    // concurrently, and it lives until program exit. Each entry gives four values in the order the
    // Verb type declares them: the word typed after rq810-cli, a one-line summary, the full help
    // text and the function to run.
    static const std::vector<Verb> table = {
        {"new", "write the image the desktop tool saves after File > New",
         "Usage: rq810-cli new [--band 0|1|2] [--settings INI] -o FILE\n"
         "\n"
         "Writes the image that the desktop tool saves right after File > New in the given band\n"
         "(default 0), using the settings file in force (the program folder's, else the per-user\n"
         "one, else the built-in template) or the one --settings names. The settings file itself\n"
         "is never written.\n",
         runNew},
        {"resave", "open a data file and save it again, as the desktop tool would",
         "Usage: rq810-cli resave [--settings INI] IN -o OUT\n"
         "\n"
         "Writes the image that the desktop tool saves after opening IN and saving it without any\n"
         "edit. IN must be an 8192-byte data file.\n",
         runResave},
        {"info", "show the band, software version, last write and channel count of a data file",
         "Usage: rq810-cli info [--settings INI] FILE\n"
         "\n"
         "Prints four lines: the band of the band byte at 0x1F05 (or 'unknown' with the byte),\n"
         "the radio's software version, the date of its last write, and the number of open\n"
         "memory channels (00-99 and L0 to U1) of the left and right group.\n",
         runInfo},
        {"read", "read a radio's memory into a data file",
         "Usage: rq810-cli read --port DEV [--port DEV ...] -o FILE [--band N]\n"
         "                      [--start HEX --end HEX] [--trace] [--settings INI]\n"
         "\n"
         "Reads the radio on DEV (a device path such as /dev/ttyUSB0, or COM1 to COM16 through\n"
         "the [Ports] section of the settings file) with the read/write window's rules: wake-up,\n"
         "up to eleven retries (each after a new wake-up and handshake, from the block that\n"
         "failed, and said on stderr), the operation given up at the twelfth failure. FILE is\n"
         "written only after a complete read and holds the bytes exactly as read; with --start\n"
         "and --end (hexadecimal) only that range is read and the rest is the new image of the\n"
         "band in force (--band, else the settings'). --trace prints the hexadecimal trace on\n"
         "stdout.\n"
         "A copy of the image read is kept in Backups in the Data folder.\n"
         "\n"
         "Several --port options read every port at once, each with its own retries and\n"
         "backups; the n-th port's image goes to FILE with -n before its extension (radio.dat:\n"
         "radio-1.dat, radio-2.dat, ...), one line per port says which, and a failure on one\n"
         "port does not stop the others. SIGINT, SIGTERM or SIGHUP stops every read at the next\n"
         "block and sends the end command, so no radio is left in programming mode; no file is\n"
         "written for a read so stopped. Exit status: 0 when every port was read, 1 otherwise,\n"
         "128 + the signal when a second one arrived before the reads had ended, 2 bad usage.\n",
         runRead},
        {"write", "write a data file into a radio",
         "Usage: rq810-cli write --port DEV [--port DEV ...] FILE [--band N]\n"
         "                       [--start HEX --end HEX] [--trace] [--verify]\n"
         "                       [--repeat [--again]] [--settings INI]\n"
         "                       [--dtmf-id START [--id-step K]] [--msk-id START] [--ids LIST]\n"
         "                       [--sequence NAME] [--new-id]\n"
         "\n"
         "Opens FILE as the desktop tool does and writes it to the radio on DEV (a device path,\n"
         "or COM1 to COM16) with the read/write window's rules: the image collected and stamped\n"
         "with today's date, wake-up, the band handshake, retries, the operation given up at the\n"
         "twelfth failure. The handshake expects the band of FILE's byte at 0x1F05, or --band\n"
         "when FILE carries none; a band that contradicts FILE's is refused. --start and --end\n"
         "(hexadecimal) limit the range written (default: the settings'). --verify reads the\n"
         "range back afterwards and fails, listing the first differing addresses, if any byte\n"
         "differs. A copy of the image sent is kept in Backups in the Data folder.\n"
         "\n"
         "Several --port options write every port at once, each with its own retries, backups\n"
         "and verify; a failure on one port does not stop the others. --repeat writes every radio\n"
         "connected in turn: after each success it prints 'done: connect the next radio', probes\n"
         "the port about once a second (a wake-up, then the end command, so no radio is left in\n"
         "programming mode), writes the next radio that answers, refuses a radio of another band\n"
         "and goes on, and writes a radio again only after it has been away for 3 s (--again:\n"
         "at once). Give stable device paths (/dev/serial/by-id/...) as ports. In both modes the\n"
         "radio's software version (0x1C30-0x1C34, which the write replaces) and its ID fields\n"
         "are read before the write, and one line per radio is printed. Every write, of one port\n"
         "or many, appends one CSV line to Backups/jobs.csv in the Data folder: time, port, band\n"
         "byte, software version, result, verify, seconds, SHA-256, data file, radio ID,\n"
         "retries. The hash and name are FILE's as it is on disk when the image written is\n"
         "FILE's apart from the date stamp (and the ID), otherwise 'unsaved' and the hash of the\n"
         "image with its date-stamp bytes cleared. A radio refused or never reached leaves no\n"
         "backup. A failed step is retried after the wake-up and handshake, from the step that\n"
         "failed; every retry is one line on stderr.\n"
         "\n"
         "With --repeat or several ports each radio written gets its own ID in the copy sent to\n"
         "it (never in FILE): --dtmf-id START the DTMF ID code (digits, counted in decimal),\n"
         "--msk-id START the MSK own ID (4 characters 0-9 A-F, counted in hexadecimal), each\n"
         "zero-padded to the width of START and counted on by --id-step K (1-999999, default\n"
         "1); or --ids LIST, one radio a line: 'DTMF', 'DTMF,MSK' or ',MSK' (an ID twice is\n"
         "refused, naming both lines). The IDs form a sequence named after FILE ('taxi' for\n"
         "taxi.dat), or --sequence NAME (1-64 of A-Z a-z 0-9 . _ -) to share one across files\n"
         "or keep fleets apart. Every ID handed out is kept in Backups/ids.csv, under a lock\n"
         "and on disk before the first block reaches its radio, so no ID is ever given to two\n"
         "radios: not after a failure, a stop, a crash, a full disk, a restart, nor by a second\n"
         "copy running on the same Data folder. A sequence begun again continues after the\n"
         "highest ID it gave (a list: after the last line given) and says so; a START or step\n"
         "other than the one it was begun with is refused, and so is a listed ID it gave\n"
         "already. A sequence not yet in ids.csv starts from the IDs jobs.csv shows given for\n"
         "FILE. An ID taken for a radio no block reached goes back if no higher one was given\n"
         "since, and is otherwise left unused (said on stderr). A radio whose ID fields already\n"
         "hold an ID this sequence gave is written again with that ID ('kept its DTMF ID ...');\n"
         "--new-id gives it the next one instead. Each radio's line names its ID, and\n"
         "'rq810-cli ids' lists what was given. A sequence that would outgrow its width is\n"
         "refused before the first radio. A radio is told apart by its ID: one holding the ID\n"
         "just written is not written again while it stays; any other is written at once.\n"
         "Without IDs a radio left on the cable is reported once and written again only after\n"
         "being away for 3 s.\n"
         "\n"
         "One port without --repeat: --dtmf-id ID and/or --msk-id ID write exactly that ID into\n"
         "the radio (to replace one radio of a fleet); it is recorded in the sequence as chosen,\n"
         "and an ID the sequence gave before is said on stderr and written all the same.\n"
         "\n"
         "In every mode SIGINT, SIGTERM or SIGHUP finishes a radio already receiving blocks\n"
         "(verify included) and starts no other; a radio not yet sent a block (its version read,\n"
         "the write's wake-up and handshake) is stopped there with the end command and keeps its\n"
         "data. A second signal stops the write at the next block, sends the end command and\n"
         "reports that the radio holds a mix of old and new data.\n"
         "\n"
         "With --repeat a port whose path does not exist yet is said once and watched until it\n"
         "appears; a path that is a regular file or a folder is refused at once.\n"
         "\n"
         "Exit status: 0 when every radio was written (and verified), 1 otherwise (a radio\n"
         "stopped before its first block included), 128 + the signal when a second signal cut a\n"
         "write short, 2 bad usage.\n",
         runWrite},
        {"ids", "list the radio IDs handed out, per sequence",
         "Usage: rq810-cli ids [--settings INI] [NAME]\n"
         "\n"
         "Lists the ID record (Backups/ids.csv in the Data folder) that write keeps of every\n"
         "per-radio ID it handed out. Without NAME one line per sequence: its name, its rule\n"
         "(start and step, or list) and how many IDs went to radios. With NAME one line per ID\n"
         "of that sequence: the ID, its state (logged, taken, kept, chosen, written, failed,\n"
         "returned, unused), the port and the time of its last line.\n"
         "\n"
         "Exit status: 0 listed, 1 the record cannot be read or holds no such sequence, 2 bad\n"
         "usage.\n",
         runIds},
        {"diff", "list what two data files differ in",
         "Usage: rq810-cli diff A B\n"
         "       rq810-cli diff --explain [--format text|csv] [--language en|zh]\n"
         "                      [--ignore-date] [--ignore-ids] [--all] A B\n"
         "\n"
         "Prints one line per differing address, '0xAAAA region old -> new'.\n"
         "\n"
         "--explain prints the differences in words, one line per field, as the windows name\n"
         "and show it: 'channel L 05: receive frequency 145.50000 -> 145.52500'. Every differing\n"
         "bit is told once: under the field that holds it, the last write date, or a range of\n"
         "bytes no editor owns. --format csv prints the same as CSV with the columns area, item,\n"
         "field, a, b, bits (the differing bits as 0xAAAA:MM). --language zh gives the names\n"
         "and values in Chinese (default en). --ignore-date leaves out the last write date,\n"
         "--ignore-ids the per-radio IDs (DTMF ID code, MSK own ID).\n"
         "\n"
         "A channel closed on one side and open on the other is one line, 'channel L 05:\n"
         "empty -> 145.50000 MHz, TAXI, CTCSS 88.5, High' (or '... -> empty'), and so is a\n"
         "2-Tone encode row or an MSK code empty on one side. Channels closed on both sides\n"
         "and MSK codes empty on both sides are left out. Images of two bands give one line,\n"
         "'band: 134-175.995 MHz -> 400-479.995 MHz: the images are for different radios', and\n"
         "nothing else. --all lists what is left out as well.\n"
         "\n"
         "Exit status: 0 the files are equal, 1 they differ (also in bytes left out), 2 trouble\n"
         "(a file that cannot be read or is not a data file, or bad usage).\n",
         runDiff},
        {"audit", "read radios and tell how each differs from a data file",
         "Usage: rq810-cli audit --port DEV [--port DEV ...] [--ignore-date] [--ignore-ids]\n"
         "                       [--all] [--band N] [--settings INI] FILE\n"
         "\n"
         "Reads every radio at once, as read does, and compares each with FILE: per port\n"
         "'DEV: same as FILE', or the number of differences and one line per difference in\n"
         "words as diff --explain prints them (the file's value first, the radio's second).\n"
         "--ignore-date leaves out the last write date, --ignore-ids the per-radio IDs (DTMF ID\n"
         "code, MSK own ID). Closed channels, empty list rows and a radio of another band are\n"
         "told as diff --explain tells them; the first line of a port adds ', M more with\n"
         "--all' when differences are left out, and --all lists them. Each read keeps its\n"
         "backup copy in Backups in the Data folder, and each radio adds one line to\n"
         "Backups/jobs.csv there with the result 'audited: same' or 'audited: differs N' (N\n"
         "counts the differences left out too; verify off) and FILE's SHA-256.\n"
         "\n"
         "SIGINT, SIGTERM or SIGHUP stops every read at the next block with the end command;\n"
         "each radio so stopped counts as not read and its line says it was stopped.\n"
         "\n"
         "Exit status: 2 if any radio could not be read (or was stopped, or FILE cannot be\n"
         "read, or bad usage), else 1 if any radio differs, else 0.\n",
         runAudit},
        {"channels", "list the channels of a data file as CSV",
         "Usage: rq810-cli channels [--all] [--format native|chirp] [--group L|R]\n"
         "                          [--settings INI] FILE\n"
         "\n"
         "Prints the open channels of both groups, left first, as CSV with a header line.\n"
         "--all adds the closed ones with only group, pos, label and open filled. Values are\n"
         "exported as stored; a value outside its list shows as ? and the number.\n"
         "\n"
         "--format chirp writes the community layout (Location,Name,Frequency,Duplex,Offset,\n"
         "Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,\n"
         "Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE) instead: the open memory channels\n"
         "00-99 of one group (--group, default L), Location = position + 1. L0 to U1, CALL and\n"
         "VFO are not channels of that layout; the transmit step, reverse, scrambler and the\n"
         "other fields it has no column for are left out. What is left out is named on stderr,\n"
         "once per kind: 'reverse: not carried by the community layout (00, 05)' for each field\n"
         "a channel holds other than the default record's (reverse, scrambler, compander,\n"
         "beat_shift, tt_enc, tt_dec, ptt_id, msk_call, sp_unmute), and the open channels of\n"
         "L0-U1, CALL, VFO. Simplex rows carry Offset 0.000000. The mapping is the one\n"
         "import-channels reads (see there).\n",
         runChannels},
        {"import-channels", "apply a channel CSV to a data file",
         "Usage: rq810-cli import-channels [--strict] [--group L|R] [--location-base N]\n"
         "                                 [--pack [--start-position NN]]\n"
         "                                 [--settings INI] IMAGE CSV -o OUT\n"
         "\n"
         "Applies each CSV row to its channel with the channel editor's rules (frequencies in the\n"
         "image's band, step truncation, offsets, tones, names, open and close) and writes the\n"
         "collected image. Channels the file does not list stay as they are.\n"
         "\n"
         "Reading: UTF-8 with or without a byte-order mark, or UTF-16 with one; fields\n"
         "separated by commas, semicolons or tabs, as the header line shows; with semicolons or\n"
         "tabs, frequencies, offsets, steps and tones may have a decimal comma (145,6); in a\n"
         "comma file such a number is refused with the hint to save with semicolons or to use\n"
         "a decimal point. A header of neither layout is reported with the encoding and\n"
         "separator it was read with. Lines may end in CR LF, LF or CR, blank rows are\n"
         "ignored, list texts may be in any case, a tone\n"
         "may be a number (67 = 67.0), a label may be a number, empty or left out (group and pos\n"
         "name the channel), frequencies may lack trailing zeros. A row equal to the channel's\n"
         "export changes nothing, so an unchanged export imports to the image resave writes.\n"
         "\n"
         "Each value the rules change is reported on stderr as\n"
         "'line N: column: 'VALUE' stored as 'STORED' (reason)', and so is a name or lockout\n"
         "given to CALL or VFO; the import still succeeds. --strict makes these errors. A row\n"
         "that cannot be applied, or a channel listed twice, is reported as\n"
         "'line N: column: reason'; then nothing is written and the exit status is 1. Errors\n"
         "are listed first, then warnings. Values quoted from the file are shown with control\n"
         "characters, zero-width spaces, byte-order marks and direction marks escaped as \\xNN,\n"
         "and cut after 200 characters. Byte-order marks, zero-width spaces and no-break spaces\n"
         "at the ends of a number or keyword field (any but the name) are removed with one\n"
         "warning a row ('line N: U+200B removed from 'COLUMNS''), never an error, not even\n"
         "under --strict.\n"
         "\n"
         "A file whose header has Location and Frequency columns is read in the community layout\n"
         "(columns by name; files with 17 or 21 columns), into the memory channels 00-99 of one\n"
         "group (--group, default L):\n"
         "  Location      position = Location - base; base is 0 when the file has a Location 0,\n"
         "                else 1 (--location-base N sets it). With --pack the Locations are not\n"
         "                used: the rows taken fill the positions in file order from\n"
         "                --start-position (default 00). Rows past 99 are skipped with one\n"
         "                warning naming how many and their Locations\n"
         "  Frequency     receive frequency; a row outside the image's band is skipped with a\n"
         "                warning (the band is checked before the position)\n"
         "  Duplex/Offset '' simplex, + plus shift, - minus shift by Offset; split: Offset is\n"
         "                the transmit frequency; off (receive only) is skipped with a warning,\n"
         "                and so is a row whose transmit frequency lies outside the band\n"
         "  Tone          '' none; Tone: encode rToneFreq; TSQL: encode and decode cToneFreq;\n"
         "                DTCS: encode and decode DtcsCode with the polarities of DtcsPolarity\n"
         "                (N normal, R inverted; transmit first); Cross by CrossMode:\n"
         "                Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->, ->DTCS, ->Tone,\n"
         "                DTCS->DTCS (receive DCS from RxDtcsCode, or DtcsCode in older files);\n"
         "                TSQL-R, DTCS-R and other modes are line errors; Cross in an older\n"
         "                file without CrossMode skips the row with a warning; a tone must be\n"
         "                in the tone list, a DCS code in the DCS list\n"
         "  Mode          FM wide, NFM narrow; a row of another mode (AM, DV, ...) is skipped\n"
         "                with a warning\n"
         "  TStep         how the file's radio tunes, not a grid: each frequency is stored\n"
         "                exactly with the step nearest TStep that holds it (of two equally\n"
         "                near, the finer; the transmit frequency of a split row has its own);\n"
         "                only a value no step holds is cut down to the step nearest TStep,\n"
         "                with a warning\n"
         "  Skip          S locks the channel out; P has no place (warning)\n"
         "  Power         Low1, Low2, Low3, Mid or High by name; Low and L: Low1, M: Mid,\n"
         "                H: High (any case); another name takes the default record's power\n"
         "                with a warning\n"
         "  Name          the channel name, with the warnings above; none: CH-NN. A number\n"
         "                form of the name held before (7 for 007) keeps that name; a name of\n"
         "                only digits, an exponent form or a leading minus over a position\n"
         "                without a name is taken with a warning (a spreadsheet may have\n"
         "                changed it)\n"
         "Each row is a whole channel: it starts from the band's default record, as a new image\n"
         "opens a channel, so reverse, scrambler, compander, beat shift, 2-Tone, PTT ID, MSK\n"
         "and SP unmute are the default's, never those of the channel replaced. The positions\n"
         "that held a channel are named on stderr ('Occupied positions, replaced whole: ...').\n"
         "Other columns (Comment, URCALL, RPT1CALL, RPT2CALL, DVCODE, ...) have no place in the\n"
         "radio: one warning per column that holds a value. Skipped rows are errors under\n"
         "--strict.\n",
         runImportChannels},
        {"channels-move", "move one channel to another position of its group",
         "Usage: rq810-cli channels-move [--group L|R] [--settings INI] IMAGE FROM TO -o OUT\n"
         "\n"
         "Takes the whole record at FROM (every byte, closed or open) out of the group (--group,\n"
         "default L) and puts it in at TO; the records between shift by one towards FROM, as\n"
         "repeated Move Up or Move Down in the channel editor would. Positions are labels (03, "
         "L0,\n"
         "U1) or numbers 0-105; both must lie in 00-99 or both in L0-U1. CALL and VFO do not "
         "move.\n"
         "Writes the collected image to OUT.\n",
         runChannelsMove},
        {"channels-copy", "copy whole channel records to other positions or the other group",
         "Usage: rq810-cli channels-copy [--group L|R] [--to-group L|R] [--count N]\n"
         "                               [--settings INI] IMAGE FROM TO -o OUT\n"
         "\n"
         "Copies N (default 1) records from FROM down, in group --group (default L), to TO down\n"
         "in group --to-group (default the same), as the channel editor's Copy and Paste do:\n"
         "records are copied whole, closed ones included. A paste stays within 00-99 (or L0-U1)\n"
         "and never writes CALL or VFO except with the CALL or VFO record itself; when the\n"
         "records do not all fit, nothing is written and the exit status is 1.\n",
         runChannelsCopy},
        {"channels-sort", "sort channels by receive frequency or name",
         "Usage: rq810-cli channels-sort [--group L|R] [--by freq|name] [--from P] [--to P]\n"
         "                               [--settings INI] IMAGE -o OUT\n"
         "\n"
         "Sorts the positions --from to --to (default 00 to 99) of group --group (default L) by\n"
         "receive frequency (default) or by name, closed positions last; records with equal keys\n"
         "keep their order. The range must lie in 00-99 or in L0-U1.\n",
         runChannelsSort},
        {"print", "print the channel list and settings of a data file to PDF",
         "Usage: rq810-cli print [--what LIST] [--all] [--language en|zh] [--paper a4|letter]\n"
         "                       [--settings INI] IMAGE -o OUT.pdf\n"
         "\n"
         "Writes the document the desktop tool prints for IMAGE as a PDF file: a page header\n"
         "with the file name, band and date, page numbers, and the tables LIST names, separated\n"
         "by commas: info (radio information), channels (both groups; left or right for one),\n"
         "settings (radio-wide settings), dtmf, 2tone, msk (default: info,channels). Channel\n"
         "tables hold the open channels; --all (or 'all' in LIST) prints every position. The\n"
         "texts are those of the settings' interface language unless --language picks one.\n"
         "Needs no display.\n",
         runPrint},
    };
    // The reference stays valid after this call returns, because the table is static.
    return table;
}

}  // namespace rq810::cli
