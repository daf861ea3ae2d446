#include "cli/cli.h"

namespace rq810::cli {

int runNew(std::vector<std::string> args);
int runResave(std::vector<std::string> args);
int runDiff(std::vector<std::string> args);
int runChannels(std::vector<std::string> args);
int runImportChannels(std::vector<std::string> args);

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
        {"diff", "list the bytes two data files differ in",
         "Usage: rq810-cli diff A B\n"
         "\n"
         "Prints one line per differing address, '0xAAAA region old -> new'. Exit status 0 when\n"
         "the files are equal, 1 when they differ.\n",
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
