/*
 * Fills one registry with the verbs of the plain shell tool by passing the same reference to a
 * registration function per library. In the registration functions shown here, a call only stores
 * a name, its help texts and a callable, so no file, database or certificate is touched until a
 * verb is dispatched. Each function called has a matching header among the includes, so a new
 * library needs both an include and a call.
 */
#include "tools/qvtool/CashCommands.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/DisplayCommands.h"
#include "tools/qvtool/NFeCommands.h"
#include "tools/qvtool/RegrasCommands.h"
#include "tools/qvtool/NFeReaderCommands.h"
#include "tools/qvtool/PrintingCommands.h"
#include "tools/qvtool/PrintoutCommands.h"
#include "tools/qvtool/FiscalXmlCommands.h"
#include "tools/qvtool/FiscalServicesCommands.h"
#include "tools/qvtool/EventoCommands.h"
#include "tools/qvtool/AutorizacaoCommands.h"
#include "tools/qvtool/SchemaCommands.h"
#include "tools/qvtool/IBPTCommands.h"
#include "tools/qvtool/CertificateStoreCommands.h"
#include "tools/qvtool/LookupCommands.h"
#include "tools/qvtool/MailBackupCommands.h"
#include "tools/qvtool/SslCommands.h"
#include "tools/qvtool/DFeCommands.h"
#include "tools/qvtool/StartupCommands.h"
#include "tools/qvtool/TabCommands.h"
#include "tools/qvtool/PixCommands.h"
#include "tools/qvtool/TefCommands.h"
#include "tools/qvtool/UtilityCommands.h"
#include "tools/qvtool/ClientCommands.h"

namespace qvtool {

// One line per library that offers routines to the shell.
void registerAllCommands(CommandRegistry& registry)
{
    registerUtilityCommands(registry);
    registerNFeCommands(registry);
    registerRegrasCommands(registry);
    registerNFeReaderCommands(registry);
    registerDisplayCommands(registry);
    registerFiscalXmlCommands(registry);
    registerSslCommands(registry);
    registerDFeCommands(registry);
    registerStartupCommands(registry);
    registerFiscalServicesCommands(registry);
    registerEventoCommands(registry);
    registerAutorizacaoCommands(registry);
    // Adds only InstalarSchemas; schemaFolderArgument, from the same header, is an ordinary
    // function that other commands call directly, without the registry.
    registerSchemaCommands(registry);
    registerIBPTCommands(registry);
    registerCertificateStoreCommands(registry);
    registerLookupCommands(registry);
    registerClientCommands(registry);
    registerMailBackupCommands(registry);
    registerPrintoutCommands(registry);
    registerPrintingCommands(registry);
    registerTefCommands(registry);
    registerPixCommands(registry);
    registerCashCommands(registry);
    // Of these verbs only RecalcularTotaisPre opens a program folder's databases; the others
    // compute from their arguments alone.
    registerTabCommands(registry);
}

} // namespace qvtool
