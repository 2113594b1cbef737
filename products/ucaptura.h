#pragma once
// Tfrmcaptura ("Captura imagem da WEB CAM"): the camera's live picture,
// refreshed every 400 ms (a refresh starts only after the last one ended,
// so a slow camera only slows it), a captured still, and "&Ok" saving the
// still as "foto.jpg" in the program folder (JPEG at
// path.CAMERA_Compressao). A picture file may stand in for the camera.
#include "platform/camera/Camera.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QTimer;
class QuadroImagem;

class Tfrmcaptura : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcaptura(QWidget* parent = nullptr);
    ~Tfrmcaptura() override;

    bool capturou = false; // `foto` holds a still
    bool camera_ativa = false; // a camera picture arrived during this showing

    QuadroImagem* foto_camera; // "Imagem da WEB CAM"
    QuadroImagem* foto; // "Imagem capturada"
    QPushButton *btcapturar, *btok, *btcancelar, *btarquivo;
    QCheckBox* cbtransparencia;
    QTimer* Timer;

    // Activation: the refresh started, "foto.jpg" of an earlier capture
    // deleted.
    void FormActivate();
    void TimerTimer(); // one refresh
    void btcapturarClick(); // "F2 - Capturar"
    void btarquivoClick(); // "F3 - Carregar do arquivo"
    void btokClick(); // "&Ok"
    void btcancelarClick(); // "ESC - Cancelar"

    // Where the pictures come from: the workstation's camera unless tests
    // put another maker in place (an empty one restores it).
    using FabricaCamera = std::function<std::unique_ptr<Camera>()>;
    static void setFabricaCamera(FabricaCamera fabrica);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool capturar(); // F2 without its notice; false when there was no camera picture
    void semImagem();
    void para();
    std::unique_ptr<Camera> camera_;
    bool ativado_ = false;
};

// CapturaFoto: shows the capture screen modally; true when "foto.jpg" is in
// the program folder afterwards.
bool CapturaFoto();
// The same, the picture then in `arquivo` (the settings' camera test names
// the program folder's "foto.jpg"); true when it is there.
bool CapturaFotoEm(const QString& arquivo);
