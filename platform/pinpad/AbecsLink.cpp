/*
 * Carries one command's bytes to the serial port and brings its answer back. executar cancels
 * first when cancelarAntes_ asks for it, sends the framed packet until it is acknowledged, then
 * lets receberResposta feed received bytes to receptor_ until a packet is whole. Reads that matter
 * go through proximoByte, which hands out buffer_ one byte at a time. The port must be opened with
 * abrir first; without one, sends do nothing and waits end at once as timeouts.
 */
#include "platform/pinpad/AbecsLink.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace qvpinpad {

using abecs::Receptor;

bool AbecsLink::abrir(const QString& porta)
{
    fechar();
    porta_ = std::make_unique<QSerialPort>();
    porta_->setPortName(porta);
    if (!porta_->open(QIODevice::ReadWrite)) {
        porta_.reset();
        return false;
    }
    const bool ok = porta_->setBaudRate(QSerialPort::Baud19200) && porta_->setDataBits(QSerialPort::Data8)
                    && porta_->setParity(QSerialPort::NoParity) && porta_->setStopBits(QSerialPort::OneStop)
                    && porta_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok)
        porta_.reset();
    // A newly opened port starts with a CAN even if the last exchange on an earlier one ended
    // well.
    cancelarAntes_ = true;
    return ok;
}

void AbecsLink::fechar()
{
    porta_.reset();
    buffer_.clear();
    receptor_.reiniciar();
}

void AbecsLink::enviar(const QByteArray& bytes)
{
    if (!porta_)
        return;
    porta_->write(bytes);
    porta_->flush();
}

// Bytes left in buffer_ go out before the port is read again. With ms at 0 or below nothing is
// waited for: what has already arrived is taken, or nothing is returned.
std::optional<char> AbecsLink::proximoByte(int ms)
{
    if (!porta_)
        return std::nullopt;
    if (buffer_.isEmpty())
        buffer_ += porta_->readAll();
    if (buffer_.isEmpty() && ms > 0 && porta_->isOpen()) {
        QTimer limite;
        limite.setSingleShot(true);
        QEventLoop espera;
        QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
        QObject::connect(porta_.get(), &QSerialPort::readyRead, &espera, &QEventLoop::quit);
        QObject::connect(porta_.get(), &QSerialPort::errorOccurred, &espera, [&espera](QSerialPort::SerialPortError e) {
            if (e != QSerialPort::NoError)
                espera.quit();
        });
        limite.start(ms);
        // A wake-up may bring no byte, so the conditions are tested again. The timer is started
        // once, outside the loop, so repeated wake-ups do not lengthen the wait.
        while (buffer_.isEmpty() && limite.isActive() && porta_->isOpen()) {
            espera.exec();
            buffer_ += porta_->readAll();
        }
    }
    if (buffer_.isEmpty())
        return std::nullopt;
    const char b = buffer_.front();
    buffer_.remove(0, 1);
    return b;
}

void AbecsLink::esperarSilencio()
{
    // The test is whether a byte came, not its value, so a zero byte counts too. Each one starts
    // the wait for silence afresh.
    while (proximoByte(tempos.silencioMs)) {}
    receptor_.reiniciar();
}

void AbecsLink::cancelar()
{
    bool algumByte = false;
    for (int vez = 0; vez < tempos.tentativas; ++vez) {
        // Old bytes are dropped before each CAN, or an EOT from before could pass for its
        // confirmation.
        buffer_.clear();
        if (porta_)
            porta_->readAll();
        enviar(QByteArray(1, abecs::CAN));
        // An answer or anything else may cross the CAN: only EOT confirms it.
        const QDeadlineTimer limite(tempos.ackMs);
        // One deadline covers the whole try: with 2000 ms, a stray byte after 1500 ms leaves 500
        // ms for the EOT.
        while (const std::optional<char> b = proximoByte(static_cast<int>(limite.remainingTime()))) {
            algumByte = true;
            if (*b == abecs::EOT) {
                receptor_.reiniciar();
                cancelarAntes_ = false;
                return;
            }
        }
    }
    // Silence through all tries and a line that talks without confirming are told apart, because
    // SetEnabled reports a timeout as no pin pad on the port.
    if (!algumByte)
        throw PinPadTimeout("Pin pad não respondeu ao cancelamento (CAN)");
    throw PinPadError("Falha de comunicação com o pin pad (CAN)");
}

QByteArray AbecsLink::executar(const QByteArray& dados)
{
    const QByteArray nome = dados.left(3);
    if (cancelarAntes_)
        cancelar();
    // Whatever is left of an earlier exchange answers nothing of this one.
    buffer_.clear();
    if (porta_)
        porta_->readAll();
    receptor_.reiniciar();
    // Until the answer is in, a failure leaves the pin pad in an unknown
    // state: the next command cancels first.
    cancelarAntes_ = true;

    const QByteArray pacote = abecs::Pacote(dados);
    for (int envio = 1;; ++envio) {
        enviar(pacote);
        if (registrar)
            registrar('>', dados);
        const std::optional<char> b = proximoByte(tempos.ackMs);
        if (!b)
            throw PinPadTimeout("Pin pad não respondeu ao comando " + nome.toStdString());
        if (*b == abecs::ACK)
            break;
        // Only NAK leads to another send. With tentativas at 3, a NAK to the first or second send
        // repeats the packet and a NAK to the third throws; silence or another byte ends the
        // command at once.
        if (*b != abecs::NAK || envio >= tempos.tentativas)
            throw PinPadError("Falha de comunicação com o pin pad (" + nome.toStdString() + ")");
    }
    const QByteArray resposta = receberResposta(nome);
    cancelarAntes_ = false;
    if (registrar)
        registrar('<', resposta);
    return resposta;
}

QByteArray AbecsLink::receberResposta(const QByteArray& nome)
{
    const std::string comando = nome.toStdString();
    int ruins = 0;
    QDeadlineTimer limite(tempos.respostaMs);
    for (;;) {
        // Inside a packet each byte gets the full byteMs. Outside one the wait is what remains of
        // respostaMs, so stray bytes do not put off the timeout.
        const int espera =
            receptor_.emPacote() ? tempos.byteMs : static_cast<int>(std::max<qint64>(limite.remainingTime(), 0));
        const std::optional<char> b = proximoByte(espera);
        if (!b)
            throw PinPadTimeout("Pin pad não respondeu ao comando " + comando);
        const std::optional<Receptor::Recebido> r = receptor_.receber(*b);
        if (!r || r->tipo == Receptor::Recebido::Tipo::Byte)
            continue; // nothing whole yet, or a stray byte before the answer
        if (r->tipo == Receptor::Recebido::Tipo::Pacote)
            return r->dados;
        // With tentativas at 3, two bad answers are sent back with NAK and the third throws
        // without one.
        if (++ruins >= tempos.tentativas)
            throw PinPadError("Resposta corrompida do pin pad (" + comando + ")");
        // The rest of the broken packet has to pass first, or its bytes would be read as the start
        // of the repeated answer.
        esperarSilencio();
        enviar(QByteArray(1, abecs::NAK));
        limite = QDeadlineTimer(tempos.respostaMs);
    }
}

} // namespace qvpinpad
