/*
 * Lets the operator choose one certificate from a list and hands back its serial number.
 * EscolheCertificado builds the picker with the list and the store's folder, runs it modally and
 * reads numeroSerie after acceptance. Keys, buttons and activated rows all end in btokClick or
 * btcancelarClick, which set the serial number and close the dialog. InstalarSeletorCertificado
 * registers that function with TDFeSSL as the default picker.
 */
#include "core/ui/CertificatePicker.h"

#include "core/CertificateChecks.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/QtModelDate.h"
#include "fiscal/base/DFeSSL.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace qvfiscal;

CertificatePicker::CertificatePicker(const TListaCertificados& certificados, const QString& pasta, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmcertificados"));
    setWindowTitle(QStringLiteral("Certificado(s) Digital(is) disponível(is)"));
    setFixedSize(720, 400);

    lbprompt = new QLabel(QStringLiteral("Selecione o Certificado Digital para uso no aplicativo"), this);
    lbprompt->setObjectName(QStringLiteral("lbprompt"));
    QFont f = lbprompt->font();
    f.setBold(true);
    f.setPixelSize(15);
    lbprompt->setFont(f);
    lbprompt->setGeometry(15, 10, 690, 28);

    gridcertificados = new QTreeWidget(this);
    gridcertificados->setObjectName(QStringLiteral("gridcertificados"));
    gridcertificados->setGeometry(15, 45, 690, 200);
    gridcertificados->setRootIsDecorated(false);
    gridcertificados->setAllColumnsShowFocus(true);
    gridcertificados->setHeaderLabels(
        {QStringLiteral("Emitido para"), QStringLiteral("Número de série"), QStringLiteral("Válido até")});
    // Rows keep the order of the list. Column 1 must hold the serial number, because btokClick
    // reads the choice back from that cell.
    for (int i = 0; i < certificados.Count(); ++i) {
        const TDadosCertificado& c = certificados[i];
        auto* item = new QTreeWidgetItem(gridcertificados);
        item->setText(0, TitularDoCertificado(c));
        item->setText(1, QString::fromStdString(c.NumeroSerie()));
        item->setText(2, FromModelDate(c.DataVenc()).toString(QStringLiteral("dd/MM/yyyy")));
        // The holder's column shows a shortened identity, so the full subject is kept in the
        // tooltip.
        item->setToolTip(0, QString::fromStdString(c.SubjectName()));
    }
    // The last section would otherwise stretch too; this leaves the spare width to the holder's
    // column.
    gridcertificados->header()->setStretchLastSection(false);
    gridcertificados->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    gridcertificados->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    gridcertificados->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The first row is made current so that OK works at once; with an empty list there is no
    // current item and OK does nothing.
    if (certificados.Count() > 0)
        gridcertificados->setCurrentItem(gridcertificados->topLevelItem(0));

    // An empty list adds the sentence saying that no certificate was found in front of the
    // folder's explanation.
    lbpasta = new QLabel(TextoDaPasta(pasta, certificados.Count() == 0), this);
    lbpasta->setObjectName(QStringLiteral("lbpasta"));
    lbpasta->setWordWrap(true);
    lbpasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbpasta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbpasta->setGeometry(15, 250, 690, 84);

    const OkCancelButtons botoes = addOkCancelButtons(
        *this, 405, 340, [this] { btokClick(); }, [this] { btcancelarClick(); });
    btok = botoes.ok;
    btcancelar = botoes.cancel;
    // Activating a row, such as by double click, counts as pressing OK.
    connect(gridcertificados, &QTreeWidget::itemActivated, this, &CertificatePicker::btokClick);
}

// An empty `pasta` gives an empty text even when `vazia` is true, so the label then stays blank.
QString CertificatePicker::TextoDaPasta(const QString& pasta, bool vazia)
{
    if (pasta.isEmpty())
        return {};
    QString texto = vazia ? QString::fromUtf8("Nenhum certificado encontrado. ") : QString();
    texto += QString::fromUtf8("Os certificados A1 (arquivos .pfx ou .p12) são procurados na pasta %1 e aparecem "
                               "os que abrem com a senha informada. Para acrescentar um certificado, copie o "
                               "arquivo para essa pasta (crie-a se ainda não existir), ou feche esta janela e "
                               "escolha o arquivo no botão \"...\" ao lado do campo do certificado.")
                 .arg(pasta);
    return texto;
}

void CertificatePicker::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Focus goes to the grid so that the arrow keys move through the certificates straight away.
    gridcertificados->setFocus();
    QDialog::showEvent(event);
}

// Keys that pressOkCancelKey doesn't take go on to QDialog's own handling.
void CertificatePicker::keyPressEvent(QKeyEvent* event)
{
    if (!pressOkCancelKey(
            *event, [this] { btokClick(); }, [this] { btcancelarClick(); }))
        QDialog::keyPressEvent(event);
}

void CertificatePicker::btokClick()
{
    const QTreeWidgetItem* item = gridcertificados->currentItem();
    if (!item)
        return; // nothing to choose: stays open
    // Stored before accept(), since the caller reads it as soon as the modal run ends.
    numeroSerie_ = item->text(1);
    accept();
}

void CertificatePicker::btcancelarClick()
{
    // Cleared so that a cancelled picker reports no choice.
    numeroSerie_.clear();
    reject();
}

std::string EscolheCertificado(const TListaCertificados& certificados)
{
    CertificatePicker picker(certificados, PastaDosCertificados(CertificateStoreAccess::doPrograma()),
                             ModalDialogs::mainWindow());
    // The serial numbers go to ModalDialogs in row order, as the texts that describe the dialog.
    QStringList linhas;
    for (int i = 0; i < certificados.Count(); ++i)
        linhas << QString::fromStdString(certificados[i].NumeroSerie());
    // Any result but Accepted returns the empty string, so closing the window counts as no choice.
    if (ModalDialogs::exec(picker, linhas) != QDialog::Accepted)
        return {};
    return picker.numeroSerie().toStdString();
}

void InstalarSeletorCertificado() { TDFeSSL::DefinirSeletorCertificadoPadrao(EscolheCertificado); }
