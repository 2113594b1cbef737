#pragma once
// A pin pad for tests: a display of the size and media types the test
// gives, and every command recorded ("Enabled 1", "LMF", "LoadMedia qrcode
// PNG", "DMF LF211D06", "DSI qrcode").
#include "platform/pinpad/PinPad.h"

#include <QImage>
#include <QMap>

namespace qvtest {

class RecordingPinPad : public qvpinpad::PinPad {
public:
    qvpinpad::PinPadCapacidades capacidades{320, 240, true, true, false};
    QStringList comandos;
    QMap<QString, QByteArray> midias;

    bool IsEnabled() const override { return ativo_; }
    void SetEnabled(bool ativo) override
    {
        ativo_ = ativo;
        comandos << QStringLiteral("Enabled %1").arg(ativo ? 1 : 0);
    }
    qvpinpad::PinPadCapacidades GetPinPadCapabilities() override { return capacidades; }
    QStringList LMF() override
    {
        comandos << QStringLiteral("LMF");
        return midias.keys();
    }
    void LoadMedia(const QString& nome, const QByteArray& dados, qvpinpad::TipoMidia tipo) override
    {
        comandos << QStringLiteral("LoadMedia %1 %2").arg(nome, tipo == qvpinpad::TipoMidia::PNG ? "PNG" : "JPG");
        midias.insert(nome, dados);
    }
    void DMF(const QStringList& nomes) override
    {
        comandos << QStringLiteral("DMF ") + nomes.join(u' ');
        for (const QString& n : nomes)
            midias.remove(n);
    }
    void DSI(const QString& nome) override { comandos << QStringLiteral("DSI ") + nome; }
    QImage imagem(const QString& nome) const { return QImage::fromData(midias.value(nome)); }

private:
    bool ativo_ = false;
};

} // namespace qvtest
