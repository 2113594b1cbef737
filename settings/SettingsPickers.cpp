/*
 * Keeps one replaceable callback for each dialog, report or capture that the settings tabs borrow
 * from elsewhere. An Instalar function moves a callback into its slot, and the matching pick, show
 * or capture function tests the slot before calling it, so a call made with nothing installed
 * gives false, an empty string or no value. The last function lists which slots are filled.
 */
#include "settings/SettingsPickers.h"

#include "settings/GanchosDasConfiguracoes.h"

namespace SettingsPickers {
namespace {
// A function-local static is built on first use, so a hook may be installed at any point of
// start-up without depending on the order in which files initialise their globals.
CityPicker& city()
{
    static CityPicker p;
    return p;
}
CfopPicker& cfop()
{
    static CfopPicker p;
    return p;
}
CodePicker& code()
{
    static CodePicker p;
    return p;
}
OperationPicker& operation()
{
    static OperationPicker p;
    return p;
}
CardReport& cards()
{
    static CardReport r;
    return r;
}
CameraCapture& camera()
{
    static CameraCapture c;
    return c;
}
} // namespace

void InstalarRelatorioCartoes(CardReport report) { cards() = std::move(report); }
bool showCardReport(const QList<QPair<int, QString>>& cartoes)
{
    // True means only that the hook was called; it does not tell whether the report came out.
    if (!cards())
        return false;
    cards()(cartoes);
    return true;
}
void InstalarCapturaCamera(CameraCapture capture) { camera() = std::move(capture); }
bool captureCamera(const QString& arquivo)
{
    if (!camera())
        return false;
    camera()(arquivo);
    return true;
}

void InstalarSeletorMunicipio(CityPicker picker) { city() = std::move(picker); }
bool pickCity(DataSet& tblcidades, const QString& filtro) { return city() && city()(tblcidades, filtro); }
void InstalarSeletorCfop(CfopPicker picker) { cfop() = std::move(picker); }
QString pickCfop() { return cfop() ? cfop()() : QString(); }
void InstalarSeletorCodigo(CodePicker picker) { code() = std::move(picker); }
QString pickCode(int tipo, int modalidade) { return code() ? code()(tipo, modalidade) : QString(); }
void InstalarSeletorOperacao(OperationPicker picker) { operation() = std::move(picker); }
std::optional<int> pickOperation() { return operation() ? operation()() : std::nullopt; }

} // namespace SettingsPickers

// The pickers are the program's: ProgramStartup fills them after the forms.
ListaDeGanchos GanchosDosSeletoresDasConfiguracoes()
{
    using namespace SettingsPickers;
    return {
        {QStringLiteral("SettingsPickers::InstalarSeletorMunicipio"), bool(city())},
        {QStringLiteral("SettingsPickers::InstalarSeletorCfop"), bool(cfop())},
        {QStringLiteral("SettingsPickers::InstalarSeletorCodigo"), bool(code())},
        {QStringLiteral("SettingsPickers::InstalarSeletorOperacao"), bool(operation())},
        {QStringLiteral("SettingsPickers::InstalarRelatorioCartoes"), bool(cards())},
        {QStringLiteral("SettingsPickers::InstalarCapturaCamera"), bool(camera())},
    };
}
