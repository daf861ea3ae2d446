#include "cli/cli.h"

namespace rq810::cli {

int runNew(std::vector<std::string> args);
int runResave(std::vector<std::string> args);
int runDiff(std::vector<std::string> args);

const std::vector<Verb>& verbs() {
    static const std::vector<Verb> table = {
        {"new", "write the image the desktop tool saves after File > New",
         "Usage: rq810-cli new [--band 0|1|2] -o FILE\n"
         "\n"
         "Writes the image that the desktop tool saves right after File > New in the given band\n"
         "(default 0), using the settings file in force.\n",
         runNew},
        {"resave", "open a data file and save it again, as the desktop tool would",
         "Usage: rq810-cli resave IN -o OUT\n"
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
    };
    return table;
}

}  // namespace rq810::cli
