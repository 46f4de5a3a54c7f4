/*
 * Turns the command line into options and runs the app, or prints the parse error and exits.
 */
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    tr::OptionsResult parsed = tr::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "trapride: %s\n", parsed.error->text().c_str());
        return tr::exitBadArguments;
    }
    return tr::runApp(parsed.options);
}
