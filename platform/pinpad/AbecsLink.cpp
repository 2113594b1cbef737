#include "platform/pinpad/AbecsLink.h"

#include <QEventLoop>
#include <QTimer>

namespace qvpinpad {

using abecs::Recebido;

bool AbecsLink::abrir(const QString& porta)
{
    fechar();
    porta_.setPortName(porta);
    if (!porta_.open(QIODevice::ReadWrite))
        return false;
    const bool ok = porta_.setBaudRate(QSerialPort::Baud19200) && porta_.setDataBits(QSerialPort::Data8)
                    && porta_.setParity(QSerialPort::NoParity) && porta_.setStopBits(QSerialPort::OneStop)
                    && porta_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok)
        porta_.close();
    return ok;
}

void AbecsLink::fechar()
{
    if (porta_.isOpen())
        porta_.close();
    buffer_.clear();
}

void AbecsLink::enviarPacote(const QByteArray& dados)
{
    porta_.write(abecs::Pacote(dados));
    porta_.flush();
    if (registrar)
        registrar('>', dados);
}

void AbecsLink::enviarByte(char b)
{
    // Sent now: after the last ACK or a CAN the event loop may not run again
    // before the pin pad's own time-out.
    porta_.write(QByteArray(1, b));
    porta_.flush();
}

std::optional<Recebido> AbecsLink::proximo(int ms)
{
    QTimer limite;
    limite.setSingleShot(true);
    QEventLoop espera;
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    QObject::connect(&porta_, &QSerialPort::readyRead, &espera, &QEventLoop::quit);
    QObject::connect(&porta_, &QSerialPort::errorOccurred, &espera, [&espera](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError)
            espera.quit();
    });
    limite.start(ms);
    for (;;) {
        buffer_ += porta_.readAll();
        if (std::optional<Recebido> r = abecs::ExtrairRecebido(buffer_))
            return r;
        if (!limite.isActive() || !porta_.isOpen())
            return std::nullopt;
        espera.exec();
    }
}

QByteArray AbecsLink::executar(const QByteArray& dados)
{
    const QByteArray nome = dados.left(3);
    // Whatever is left of an earlier exchange answers nothing of this one.
    buffer_.clear();
    porta_.readAll();

    bool aceito = false;
    bool algumaResposta = false;
    for (int tentativa = 0; tentativa < tempos.tentativas && !aceito; ++tentativa) {
        enviarPacote(dados);
        // Only ACK or NAK answer a packet; a stray packet is not its answer.
        for (;;) {
            const std::optional<Recebido> r = proximo(tempos.ackMs);
            if (!r)
                break;
            algumaResposta = true;
            if (r->tipo == Recebido::Tipo::Ack)
                aceito = true;
            if (r->tipo == Recebido::Tipo::Ack || r->tipo == Recebido::Tipo::Nak)
                break;
        }
    }
    if (!aceito) {
        if (!algumaResposta)
            throw PinPadTimeout("Pin pad não respondeu ao comando " + nome.toStdString());
        throw PinPadError("Falha de comunicação com o pin pad (" + nome.toStdString() + ")");
    }

    for (int recusadas = 0;;) {
        const std::optional<Recebido> r = proximo(tempos.respostaMs);
        if (!r) {
            enviarByte(abecs::CAN);
            throw PinPadTimeout("Pin pad não respondeu ao comando " + nome.toStdString());
        }
        if (r->tipo == Recebido::Tipo::Pacote) {
            enviarByte(abecs::ACK);
            if (registrar)
                registrar('<', r->dados);
            return r->dados;
        }
        if (r->tipo == Recebido::Tipo::PacoteCorrompido) {
            if (++recusadas >= tempos.tentativas) {
                enviarByte(abecs::CAN);
                throw PinPadError("Resposta corrompida do pin pad (" + nome.toStdString() + ")");
            }
            enviarByte(abecs::NAK);
        }
        // ACK, NAK or EOT of nothing pending: not the answer.
    }
}

} // namespace qvpinpad
