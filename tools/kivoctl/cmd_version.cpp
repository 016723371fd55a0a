/*
 * Prints the program's file version as a one-field JSON object.
 */
#include "tools/kivoctl/Command.h"

#include "app/FuncoesKivo.h"

namespace {

int runVersion(CommandContext &)
{
    printJson({{"version", toStd(FileVersion())}});
    return 0;
}

} // namespace

KIVOCTL_COMMAND("version", "print the program version", runVersion);
