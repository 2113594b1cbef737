#include "app/DataModuleEntry.h"

#include "core/ui/Alerts.h"
#include "core/ui/DataModuleCreate.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "fiscal/services/SchemasOficiais.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"

namespace {

// Owns the data module and keeps it the shared instance dm() while it lives.
class DataModuleHolder : public QObject {
public:
    DataModuleHolder()
    {
        setObjectName(QStringLiteral("dm"));
        SetDm(&dm_);
    }
    ~DataModuleHolder() override
    {
        if (HasDm() && &dm() == &dm_)
            SetDm(nullptr);
    }
    Tdm& module() { return dm_; }

private:
    Tdm dm_;
};

// Owns the fiscal data module and keeps it the shared instance dmfiscal().
class FiscalDataModuleHolder : public Tdmfiscal {
public:
    FiscalDataModuleHolder() { SetDmfiscal(this); }
    ~FiscalDataModuleHolder() override
    {
        if (HasDmfiscal() && &dmfiscal() == this)
            SetDmfiscal(nullptr);
    }
};

} // namespace

std::unique_ptr<QObject> createDataModule()
{
    auto holder = std::make_unique<DataModuleHolder>();
    try {
        DataModuleCreate(holder->module());
    } catch (const std::exception& e) {
        // The local database itself could not be opened: nothing can run.
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Erro ao abrir o banco de dados local."), QStringLiteral("* * *"),
                      QStringList{QString::fromUtf8(e.what())}, 0);
        requestProgramExit();
    }
    return holder;
}

std::unique_ptr<QObject> createFiscalDataModule()
{
    // The authority's schemas go into the program folder on the first start,
    // so notes and events are validated before they are sent on a fresh
    // machine. A folder that cannot be written is reported, not fatal.
    try {
        qvfiscal::InstalarSchemasOficiais(ProgramFolder::file(QStringLiteral("schemas")).toStdString());
    } catch (const std::exception& e) {
        MostraAlerta2(QStringLiteral("Não foi possível instalar os schemas XML."), QStringLiteral("* * *"),
                      QStringList{QString::fromUtf8(e.what())}, 0);
    }
    auto holder = std::make_unique<FiscalDataModuleHolder>();
    try {
        if (HasDm() && dm().dblocal.Connected())
            holder->DataModuleCreate();
    } catch (const std::exception& e) {
        // The module stays usable with what was set up before the failure.
        MostraAlerta2(QStringLiteral("Erro ao preparar o módulo fiscal."), QStringLiteral("* * *"),
                      QStringList{QString::fromUtf8(e.what())}, 0);
    }
    return holder;
}
