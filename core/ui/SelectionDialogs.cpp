/*
 * Opens the small pickers modally and hands their outcome back as plain values. The printer and
 * product line pickers are callbacks kept in function-local statics: the Instalar functions fill
 * them, the launchers call them, and GanchosDasTelasComuns reports which are filled. NomeUsuario
 * shows no window and reads the database instead.
 */
#include "core/ui/SelectionDialogs.h"

#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uselecaodatas.h"
#include "core/ui/uselecionadata.h"
#include "core/udm.h"
#include "core/ui/GanchosDasTelasComuns.h"

#include <QLabel>
#include <QLineEdit>

namespace {
std::function<bool()>& printerPicker()
{
    // Built on the first call, so an installer may run at any point of start-up and still find it
    // ready.
    static std::function<bool()> picker;
    return picker;
}
std::function<QString()>& linePicker()
{
    static std::function<QString()> picker;
    return picker;
}
} // namespace

namespace SelectionDialogs {
void InstalarSeletorImpressora(std::function<bool()> picker) { printerPicker() = std::move(picker); }
void InstalarSeletorLinhaProduto(std::function<QString()> picker) { linePicker() = std::move(picker); }
} // namespace SelectionDialogs

ListaDeGanchos GanchosDasTelasComuns()
{
    return {
        {QStringLiteral("SelectionDialogs::InstalarSeletorImpressora"), bool(printerPicker())},
        {QStringLiteral("SelectionDialogs::InstalarSeletorLinhaProduto"), bool(linePicker())},
    };
}

QDate SelecionaData(const QString& rodape, const QDate& inicial)
{
    Tfrmselecionadata form(ModalDialogs::mainWindow());
    form.rodape->setText(rodape);
    form.edtdata->setText(FormataDataCurta(inicial));
    ModalDialogs::exec(form, {rodape, form.edtdata->text()});
    // The text is read after the form closes; what DataValida refuses becomes today's date.
    return DataValida(form.edtdata->text()) ? TextoParaData(form.edtdata->text()) : Clock::today();
}

void SelecionarPeriodo(TSelecaoPeriodo& periodo)
{
    Tfrmselecaodatas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {});
    // Without a confirmed period, inicial and final keep whatever the caller had in them.
    periodo.definido = form.definido;
    if (periodo.definido) {
        periodo.inicial = TextoParaData(form.edtdti->text());
        periodo.final = TextoParaData(form.edtdtf->text());
    }
}

bool SelecionaImpressora()
{
    // With no picker installed the answer is false, as if no printer were current.
    return ModalDialogs::ask(QStringLiteral("Tfrmimpressoras"), {},
                             [] { return QVariant(printerPicker() ? printerPicker()() : false); })
        .toBool();
}

void BuscarLinha(QString& linha)
{
    // linha is overwritten in every case, so leaving without a choice empties it.
    linha = ModalDialogs::ask(QStringLiteral("Tfrmbuscalinhas"), {}, [] {
                return QVariant(linePicker() ? linePicker()() : QString());
            }).toString();
}

void NomeUsuario(const QString& codigo, QString& nome)
{
    bool ok = false;
    const qint64 code = codigo.trimmed().toLongLong(&ok);
    // Cleared before the early return, so a bad code never leaves an earlier user's name behind.
    // Spaces around the code are dropped: " 12 " looks up 12.
    nome.clear();
    if (!ok)
        return;
    const QVariant v = dm().dbdados.SelectValue(QStringLiteral("select nome from usuarios where codigo=?"), {code});
    if (!v.isNull())
        nome = v.toString();
}
