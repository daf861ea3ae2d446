#include "cli/cli.h"

namespace rq810::cli {

int runNew(std::vector<std::string> args);
int runResave(std::vector<std::string> args);
int runDiff(std::vector<std::string> args);
int runChannels(std::vector<std::string> args);
int runImportChannels(std::vector<std::string> args);
int runInfo(std::vector<std::string> args);
int runRead(std::vector<std::string> args);
int runWrite(std::vector<std::string> args);

const std::vector<Verb>& verbs() {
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
         "Usage: rq810-cli read --port DEV -o FILE [--band N] [--start HEX --end HEX] [--trace]\n"
         "                      [--settings INI]\n"
         "\n"
         "Reads the radio on DEV (a device path such as /dev/ttyUSB0, or COM1 to COM16 through\n"
         "the [Ports] section of the settings file) with the read/write window's rules: wake-up,\n"
         "up to eleven retries, the operation given up at the twelfth failure. FILE is written\n"
         "only after a complete read and holds the bytes exactly as read; with --start and --end\n"
         "(hexadecimal) only that range is read and the rest is the new image of the band in\n"
         "force (--band, else the settings'). --trace prints the hexadecimal trace on stdout.\n"
         "A copy of the image read is kept in Data/Backups beside the settings file.\n",
         runRead},
        {"write", "write a data file into a radio",
         "Usage: rq810-cli write --port DEV FILE [--band N] [--start HEX --end HEX] [--trace]\n"
         "                       [--verify] [--settings INI]\n"
         "\n"
         "Opens FILE as the desktop tool does and writes it to the radio on DEV (a device path,\n"
         "or COM1 to COM16) with the read/write window's rules: the image collected and stamped\n"
         "with today's date, wake-up, the band handshake, retries, the operation given up at the\n"
         "twelfth failure. The handshake expects the band of FILE's byte at 0x1F05, or --band\n"
         "when FILE carries none; a band that contradicts FILE's is refused. --start and --end\n"
         "(hexadecimal) limit the range written (default: the settings'). --verify reads the\n"
         "range back afterwards and fails, listing the first differing addresses, if any byte\n"
         "differs. A copy of the image sent is kept in Data/Backups beside the settings file.\n",
         runWrite},
        {"diff", "list the bytes two data files differ in",
         "Usage: rq810-cli diff A B\n"
         "\n"
         "Prints one line per differing address, '0xAAAA region old -> new'.\n"
         "\n"
         "Exit status: 0 the files are equal, 1 they differ, 2 trouble (a file that cannot be\n"
         "read or is not a data file, or bad usage).\n",
         runDiff},
        {"channels", "list the channels of a data file as CSV",
         "Usage: rq810-cli channels [--all] [--settings INI] FILE\n"
         "\n"
         "Prints the open channels of both groups, left first, as CSV with a header line.\n"
         "--all adds the closed ones with only group, pos, label and open filled. Values are\n"
         "exported as stored; a value outside its list shows as ? and the number.\n",
         runChannels},
        {"import-channels", "apply a channel CSV to a data file",
         "Usage: rq810-cli import-channels [--settings INI] IMAGE CSV -o OUT\n"
         "\n"
         "Applies each CSV row to its channel with the channel editor's rules (frequencies in the\n"
         "image's band, step truncation, offsets, tones by text, names, open and close) and "
         "writes\n"
         "the collected image. A row that cannot be applied is reported as 'line N: reason' and\n"
         "nothing is written.\n",
         runImportChannels},
    };
    return table;
}

}  // namespace rq810::cli
