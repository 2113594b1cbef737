/*
 * Runs the still-picture screen: a timer moves camera frames into the left pane, and a capture
 * copies that pane to the right one. A picture loaded from disk fills both panes. Ok writes the
 * right pane to the program folder as a JPEG. The free functions at the end run the screen modally
 * and judge the outcome by that file. Activation therefore deletes the old one first, and closing
 * stops the timer and lets go of the camera.
 */
#include "products/ucaptura.h"

#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "products/CameraDeRede.h"
#include "products/JanelaProdutos.h"
#include "products/QuadroImagem.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

constexpr int kIntervalo = 400;
constexpr int kQualidadePadrao = 60; // the sales screen's default when the setting is empty

// Holds the replacement camera maker. Being a function-local static, it is built on first use, so
// setFabricaCamera works whenever it is called. Empty means the workstation's camera.
Tfrmcaptura::FabricaCamera& fabrica()
{
    static Tfrmcaptura::FabricaCamera f;
    return f;
}

// Activation, saving and the final existence test must all use this one path, or the result of
// CapturaFoto means nothing.
QString arquivoFoto() { return ProgramFolder::file(QStringLiteral("foto.jpg")); }

// The decoder the file's name asks for; others are told by their content.
QImage carregaImagem(const QString& arquivo)
{
    // Lower-cased so that "FOTO.JPG" takes the same branch as "foto.jpg".
    const QString nome = arquivo.toLower();
    QImageReader leitor(arquivo);
    if (nome.contains(QLatin1String(".bmp")))
        leitor.setFormat("bmp");
    else if (nome.contains(QLatin1String(".png")))
        leitor.setFormat("png");
    else if (nome.contains(QLatin1String(".jpg")) || nome.contains(QLatin1String(".jpeg")))
        leitor.setFormat("jpeg");
    else if (nome.contains(QLatin1String(".gif")))
        leitor.setFormat("gif");
    else
        leitor.setDecideFormatFromContent(true);
    // A file that is missing or does not decode yields a null image, which btarquivoClick tests
    // for.
    return leitor.read();
}

} // namespace

// Takes effect at the next activation; a camera already running is not exchanged.
void Tfrmcaptura::setFabricaCamera(FabricaCamera f) { fabrica() = std::move(f); }

// Builds and wires the widgets only. The camera is opened and the timer started in FormActivate,
// when the screen is shown.
Tfrmcaptura::Tfrmcaptura(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmcaptura", QStringLiteral("Captura imagem da WEB CAM"), QStringLiteral("Captura de imagem"),
                QSize(1000, 560));
    auto rotulo = [this](const QString& texto, int x) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(x, 44, 480, 20);
        Realce(*l, ui::Tone::Navy);
    };
    rotulo(QStringLiteral("Imagem da WEB CAM"), 16);
    rotulo(QStringLiteral("Imagem capturada"), 504);
    foto_camera = new QuadroImagem(this);
    foto_camera->setObjectName(QStringLiteral("foto_camera"));
    foto_camera->setGeometry(16, 66, 480, 360);
    foto = new QuadroImagem(this, true);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setGeometry(504, 66, 480, 360);
    for (QWidget* w : {static_cast<QWidget*>(foto_camera), static_cast<QWidget*>(foto)})
        w->setStyleSheet(QStringLiteral("background: #1E2A38"));
    // A custom QWidget subclass paints its style sheet background only with this attribute set.
    for (QuadroImagem* q : {foto_camera, foto})
        q->setAttribute(Qt::WA_StyledBackground);
    cbtransparencia = new QCheckBox(QStringLiteral("Ativar transparência"), this);
    cbtransparencia->setObjectName(QStringLiteral("cbtransparencia"));
    cbtransparencia->setGeometry(504, 432, 220, 24);
    btcapturar = CriaBotao(this, "btcapturar", QStringLiteral("F2 - Capturar"), {16, 498, 160, 44});
    btarquivo = CriaBotao(this, "btarquivo", QStringLiteral("F3 - Carregar do arquivo"), {184, 498, 200, 44});
    btok = CriaBotao(this, "btok", QStringLiteral("&Ok"), {666, 498, 150, 44});
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {824, 498, 160, 44});
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kIntervalo);

    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    connect(btcapturar, &QPushButton::clicked, this, [this] { btcapturarClick(); });
    connect(btarquivo, &QPushButton::clicked, this, [this] { btarquivoClick(); });
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btcancelar, &QPushButton::clicked, this, [this] { btcancelarClick(); });
    connect(cbtransparencia, &QCheckBox::toggled, foto, &QuadroImagem::setTransparente);
}

// Covers a dialog destroyed without passing through done(); a second para() finds no camera and
// does nothing more.
Tfrmcaptura::~Tfrmcaptura() { para(); }

void Tfrmcaptura::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // A repeated show event must not reopen the camera or delete the saved picture again. para()
    // clears the flag, so a later showing activates afresh.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

void Tfrmcaptura::FormActivate()
{
    ativado_ = true;
    camera_ativa = false;
    // The caller finds only a picture saved by this showing.
    QFile::remove(arquivoFoto());
    // A null camera is tolerated: the first tick shows an empty picture and leaves the timer
    // stopped.
    camera_ = fabrica() ? fabrica()() : CameraDaEstacao();
    if (camera_)
        camera_->start();
    Timer->setInterval(kIntervalo);
    Timer->start();
}

void Tfrmcaptura::TimerTimer()
{
    // No tick while one runs: a slow camera lowers the refresh rate.
    Timer->stop();
    try {
        const QImage imagem = camera_ ? camera_->latestFrame() : QImage();
        foto_camera->setImagem(imagem);
        if (!imagem.isNull())
            camera_ativa = true;
    } catch (const std::exception&) {
        // A camera's failure never reaches the operator while the screen runs.
    }
    LiberaMemoria();
    // para() clears both conditions, so a tick that ends after the screen was stopped does not
    // restart the timer.
    if (ativado_ && camera_)
        Timer->start();
}

// Copies the frame on display rather than asking the camera for a new one, so the still is what
// the operator saw. Without any frame yet, the timer and the right pane stay as they are.
bool Tfrmcaptura::capturar()
{
    if (!camera_ativa)
        return false;
    Timer->stop();
    foto->setImagem(foto_camera->imagem());
    capturou = true;
    Timer->start();
    return true;
}

void Tfrmcaptura::semImagem()
{
    Aviso(QStringLiteral("Não foi possível adquirir a imagem do dispositivo. Verifique a conexão ou configurações!"));
}

void Tfrmcaptura::btcapturarClick()
{
    if (!capturar())
        semImagem();
}

void Tfrmcaptura::btarquivoClick()
{
    // The file chooser runs its own event loop, in which ticks would go on. The timer starts again
    // on each outcome, cancel and unreadable file included.
    Timer->stop();
    const QString arquivo = AbreImagem(QString(), QStringLiteral("Todos os arquivos (*.*)|*.*"));
    if (!arquivo.isEmpty()) {
        const QImage imagem = carregaImagem(arquivo);
        if (imagem.isNull()) {
            Aviso(QStringLiteral("A imagem não pode ser carregada !"));
        } else {
            // The left pane shows the file only until a later tick replaces it; the right pane
            // keeps it for Ok.
            foto_camera->setImagem(imagem);
            foto->setImagem(imagem);
            capturou = true;
        }
    }
    Timer->start();
}

void Tfrmcaptura::btokClick()
{
    Timer->stop();
    // Ok without a still takes one first. An existing still is kept, because the test stops before
    // capturar().
    if (!capturou && !capturar()) {
        // One notice for the operator, and the camera keeps showing.
        semImagem();
        Timer->start();
        return;
    }
    const PathSettings path(dm().dblocal);
    // An empty setting gives 60, while 150 becomes 100 and -5 becomes 0. Qt accepts a quality of 0
    // to 100, and -1 would select its own default.
    const int qualidade = path.isEmpty(PathField::CAMERA_Compressao)
                              ? kQualidadePadrao
                              : std::clamp(static_cast<int>(path.get(PathField::CAMERA_Compressao)), 0, 100);
    // JPEG has no alpha channel, so the picture is reduced to plain RGB before saving.
    foto->imagem().convertToFormat(QImage::Format_RGB888).save(arquivoFoto(), "JPEG", qualidade);
    accept();
}

void Tfrmcaptura::btcancelarClick() { reject(); }

void Tfrmcaptura::para()
{
    ativado_ = false;
    Timer->stop();
    if (camera_) {
        camera_->stop();
        camera_.reset();
    }
}

// accept() and reject() both end here, so the camera is released whichever way the dialog is
// closed.
void Tfrmcaptura::done(int r)
{
    para();
    QDialog::done(r);
}

void Tfrmcaptura::keyPressEvent(QKeyEvent* event)
{
    // Enter takes a picture instead of reaching QDialog, which would press the default button.
    // Keys not listed keep the dialog's own handling.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: btcapturarClick(); break;
    case Qt::Key_F3: btarquivoClick(); break;
    case Qt::Key_Escape: btcancelarClick(); break;
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

bool CapturaFoto()
{
    Tfrmcaptura form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // The dialog's result code is not needed: after a cancel the file is absent, since activation
    // removed it.
    return QFile::exists(arquivoFoto());
}

bool CapturaFotoEm(const QString& arquivo)
{
    if (!CapturaFoto())
        return false;
    // When source and target are the same file, the removal below would delete the new picture.
    if (QFileInfo(arquivo) == QFileInfo(arquivoFoto()))
        return true;
    // QFile::rename refuses to overwrite, so an older target goes first. This point is reached
    // only with a new picture in hand.
    QFile::remove(arquivo);
    return QFile::rename(arquivoFoto(), arquivo);
}
