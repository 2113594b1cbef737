/*
 * Counts the money of a shift by payment form and closes the shift with that count. Amounts typed
 * in the edit reach the in-memory table through adiciona, either by key (the edit's event filter
 * and edtpgtoKey) or by form button, and the total is recomputed after each one. btokClick then
 * copies the table into a list and gives it to FecharTurnoPorContagem, which stores it as part of
 * the close. Until then the count exists in memory alone, so cancelling simply drops it.
 */
#include "cash/ui/ucontagem.h"

#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/BotaoToque.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/TecladoNumerico.h"
#include "payments/FormasPagamento.h"
#include "platform/sound/Sound.h"
#include "pos/BotoesVenda.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Widgets.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kForma = QStringLiteral("forma");
const QString kValor = QStringLiteral("valor");
const QString kZero = QStringLiteral("0,00");

// Relative names are looked up in the program folder, absolute ones as they are. A blank name or a
// file that does not exist gives an empty string, and the button keeps its text alone.
QString imagemDaForma(const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty())
        return {};
    const QString caminho = QFileInfo(arquivo).isRelative() ? ProgramFolder::file(arquivo) : arquivo;
    return QFileInfo::exists(caminho) ? caminho : QString();
}

} // namespace

bool FecharTurnoPorContagem(int turno, const QList<ValorContado>& contagem)
{
    // The rows are written inside FecharTurno's callback, on the database it passes, because that
    // ties them to the closing transaction; written outside it, they could stay behind without a
    // closed shift.
    return FecharTurno(turno, 0, [&](Database& banco) {
        // Rows from an earlier count of the same shift go first, so repeating a count does not add
        // to them. A form counted twice, say 50,00 and 20,00, gives two rows and not one of 70,00.
        banco.Exec(QStringLiteral("delete from pdv2 where numero=?"), {turno});
        for (const ValorContado& v : contagem)
            banco.Exec(QStringLiteral("insert into pdv2 (numero,forma,valor_contado) values(?,?,?)"),
                       {turno, v.forma, ColunaDaMoeda(EmCentavos(v.valor))});
    });
}

Tfrmcontagem::Tfrmcontagem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcontagem"));
    setWindowTitle(QStringLiteral("Contagem de valores"));
    setFixedSize(900, 560);

    tblpgto.AddFieldDef(kForma, FieldType::String, 20);
    tblpgto.AddFieldDef(kValor, FieldType::Float);
    tblpgto.CreateTable();
    tblpgto.FieldByName(kValor).OnGetText = [](const Field& f) { return FormataValor(f.AsFloat()).trimmed(); };

    lbtitulo = ui::titleBar(this, QStringLiteral("Contagem para fechar turno"), ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter); // 18 points: cash.qss

    QFont grande = font();
    grande.setPointSize(18);
    grande.setBold(true);
    const auto rotulo = [this](const QString& texto) {
        auto* l = new QLabel(texto, this);
        QFont f = font();
        f.setPointSize(11);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    edtpgto = new QLineEdit(kZero, this);
    edtpgto->setObjectName(QStringLiteral("edtpgto"));
    edttotal = new QLineEdit(kZero, this);
    edttotal->setObjectName(QStringLiteral("edttotal"));
    edttotal->setReadOnly(true);
    edttotal->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {edtpgto, edttotal}) {
        e->setFont(grande);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ui::setRole(*edttotal, ui::Role::ReadOnlyField);
    ui::setTone(*edttotal, ui::Tone::Navy);
    // Keys must reach edtpgtoKey before the edit sees them, or shortcut letters would be typed
    // into the amount.
    edtpgto->installEventFilter(this);

    auto* formas = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(QStringLiteral("* * *"), this);
        b->setObjectName(QStringLiteral("btforma%1").arg(i + 1));
        b->setAutoDefault(false);
        // Without focus of their own the buttons leave it in the amount edit, so typing can go on
        // after a touch.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(52);
        b->setIconSize(QSize(32, 32));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { btformaClick(i); });
        btforma[static_cast<size_t>(i)] = b;
        // Two to a row, filled from left to right: index 5 lands in row 2, column 1, both counted
        // from 0.
        formas->addWidget(b, i / 2, i % 2);
    }

    dbgridpgto = new QTableView(this);
    dbgridpgto->setObjectName(QStringLiteral("dbgridpgto"));
    dbgridpgto->setFocusPolicy(Qt::NoFocus);
    auto* colunas = new GradeColunas(&tblpgto, {{"forma", "Forma"}, {"valor", "Valor R$"}}, this);
    colunas->mostraEm(*dbgridpgto);
    dbgridpgto->horizontalHeader()->setStretchLastSection(true);

    teclado = new TecladoNumerico(this);
    teclado->setObjectName(QStringLiteral("teclado"));
    teclado->hide();

    btok = new QPushButton(QStringLiteral("Encerrar contagem e fechar turno"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btcancela = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    estiloBotaoToque(*this, {btok, btcancela});
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btcancela, &QPushButton::clicked, this, &Tfrmcontagem::btcancelaClick);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(rotulo(QStringLiteral("Valor conferido R$")));
    esquerda->addWidget(edtpgto);
    esquerda->addSpacing(8);
    esquerda->addLayout(formas);
    esquerda->addWidget(teclado);
    esquerda->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addWidget(dbgridpgto, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(rotulo(QStringLiteral("Total R$")));
    total->addWidget(edttotal);
    direita->addLayout(total);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addLayout(direita, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcancela);
    botoes->addStretch();
    botoes->addWidget(btok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(corpo, 1);
    layout->addLayout(botoes);
}

void Tfrmcontagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmcontagem::FormActivate()
{
    // A dialog can get more than one show event; a second run would wipe the amount being typed.
    if (ativado_)
        return;
    ativado_ = true;
    ModalDialogs::centreOnMainWindow(*this);
    // The forms in their touch order (the order of the form table's index
    // "ordem"); forms without one come after, by code.
    const RowSet formas = dm().dbdados.Select(
        QStringLiteral("select descricao,arquivo_imagem from formas order by case when ordem_touch is null then 1 "
                       "else 0 end,ordem_touch,codigo"));
    // Stops at the shorter of the two lists: with five forms, btforma6 to btforma8 stay hidden,
    // and with ten the last two get no button.
    for (size_t i = 0; i < btforma.size() && i < formas.rows.size(); ++i) {
        QPushButton* b = btforma[i];
        b->setText(formas.rows[i].value(0).toString().trimmed());
        if (const QString imagem = imagemDaForma(formas.rows[i].value(1).toString()); !imagem.isEmpty())
            b->setIcon(QIcon(imagem));
        b->show();
    }
    teclado->setVisible(PathSettings(dm().dblocal).get(PathField::NFCE_Modo_operacao) == 1);
    limpaValor();
}

// Turns every row into cents before adding, so the total is exact: 0,10 and 0,20 make 0,30, where
// summing the stored Floats could leave a tiny remainder.
Currency Tfrmcontagem::TotalContado()
{
    Currency total;
    for (int r = 0; r < tblpgto.RecordCount(); ++r)
        total += CentavosDaColuna(tblpgto.ValueAt(r, tblpgto.FieldNames().indexOf(kValor)));
    return total;
}

void Tfrmcontagem::limpaValor()
{
    edtpgto->setText(kZero);
    // Selected, so that the next figure typed replaces the zero instead of joining it.
    edtpgto->selectAll();
    edtpgto->setFocus();
}

// Adds a row even when the form is already in the table, then renews the total that btokClick
// tests. Callers check first that the amount is above zero.
void Tfrmcontagem::adiciona(const QString& forma, double valor)
{
    tblpgto.Append();
    tblpgto.FieldByName(kForma).SetAsString(forma);
    tblpgto.FieldByName(kValor).SetAsFloat(valor);
    tblpgto.Post();
    edttotal->setText(FormataValor(TotalContado()).trimmed());
    limpaValor();
}

double Tfrmcontagem::valorComDuasCasas()
{
    const bool duasCasas = PathSettings(dm().dblocal).get(PathField::Considerar_duas_Casas_decimais);
    // The rewritten text goes back first and the result is read from it, so the amount counted is
    // the one on screen.
    edtpgto->setText(AplicaDuasCasasDecimais(edtpgto->text().trimmed(), duasCasas));
    return TextoParaValor(edtpgto->text());
}

// Escape cancels; Enter or a letter turns the amount into a table row, Enter through
// ResolverFormaPagamento and a letter as the form's shortcut. True keeps the key from the edit,
// false lets the edit handle it.
bool Tfrmcontagem::edtpgtoKey(int key, const QString& text)
{
    const QChar c = text.isEmpty() ? QChar() : text.front();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (key == Qt::Key_Escape) {
        btcancelaClick();
        return true;
    }
    if (enter || letra) {
        if (TextoParaValor(edtpgto->text()) > 0) {
            TPgto linha;
            linha.valor = linha.liquido = Moeda(valorComDuasCasas());
            TPgto forma;
            if (enter) {
                forma = ResolverFormaPagamento(linha, false);
            } else {
                linha.atalho = QString(c.toUpper());
                forma = FormaPagamentoPorAtalho(linha);
            }
            // Tested again because the two-decimals rule may have changed the amount since the
            // first test. Without a form found, no row is added and the amount remains in the
            // edit.
            if (linha.valor > Currency() && forma.ok && !forma.forma.isEmpty())
                adiciona(forma.forma, linha.valor.toDouble());
        }
        // Taken even when nothing was added, so the letter is not typed into the amount and Enter
        // does not go on to the dialog.
        return true;
    }
    if (c == u'.') {
        edtpgto->insert(QStringLiteral(","));
        return true;
    }
    // Only figures, the comma and Backspace are typed; keys without a
    // character (arrows, Home, End) move in the edit as usual.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || c == u',' || (c >= u'0' && c <= u'9'))
        return false;
    // Other characters are taken without effect; a minus sign, for one, cannot make the amount
    // negative.
    return !text.isEmpty();
}

void Tfrmcontagem::btformaClick(int indice)
{
    // The amount as typed: the buttons do not apply the two-decimals rule.
    const double valor = TextoParaValor(edtpgto->text());
    if (!(valor > 0)) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi informado o valor para a contagem !"), 0);
        limpaValor();
        return;
    }
    // The caption doubles as the form name that gets stored, so FormActivate must keep it equal to
    // the name in the form table.
    adiciona(btforma.at(static_cast<size_t>(indice))->text(), valor);
}

bool Tfrmcontagem::btokClick()
{
    // The total starts at 0,00 and changes in adiciona, so this means no amount was added.
    if (!(TextoParaValor(edttotal->text()) > 0)) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi lançado nenhum valor na contagem !"), 0);
        limpaValor();
        return false;
    }
    QList<ValorContado> contagem;
    const int forma = tblpgto.FieldNames().indexOf(kForma);
    const int valor = tblpgto.FieldNames().indexOf(kValor);
    for (int r = 0; r < tblpgto.RecordCount(); ++r)
        contagem.append({tblpgto.ValueAt(r, forma).toString(), CentavosDaColuna(tblpgto.ValueAt(r, valor))});
    try {
        if (!FecharTurnoPorContagem(terminal().Terminal_numero_do_turno, contagem)) {
            reject();
            return false;
        }
    } catch (const EDatabaseError& e) {
        // Rolled back: the shift stays open and the count on screen.
        currentSound().beep();
        MostraAlerta(e.message(), 0);
        return false;
    }
    accept();
    requestProgramExit();
    return true;
}

void Tfrmcontagem::btcancelaClick() { reject(); }

bool Tfrmcontagem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtpgto && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        return edtpgtoKey(k->key(), k->text());
    }
    return QDialog::eventFilter(watched, event);
}
