/*
 * Gathers one mail in message_ and passes it to the program's mail transport when Send runs. The
 * Set methods replace their part and the Add methods append, so a caller reusing the object for
 * another mail calls Clear first. Send itself does not empty the message.
 */
#include "core/DFeMailSender.h"

#include "core/EnviaEmail.h"

#include <QFile>
#include <iterator>

void DFeMailSender::Clear() { message_ = {}; }

void DFeMailSender::AddAddress(const std::string& endereco)
{
    // One text may name several recipients and is split here; AddCC, AddBCC and AddReplyTo keep
    // theirs as one entry.
    for (std::string& a : qvmail::splitAddressList(endereco))
        message_.to.push_back(std::move(a));
}

void DFeMailSender::SetSubject(const std::string& assunto) { message_.subject = assunto; }

void DFeMailSender::SetBody(const std::string& html) { message_.html = html; }

void DFeMailSender::SetAltBody(const std::string& texto) { message_.text = texto; }

void DFeMailSender::ClearAttachments() { message_.attachments.clear(); }

void DFeMailSender::AddAttachment(std::istream& conteudo, const std::string& nome)
{
    // Reads from the stream's current position to its end.
    message_.attachments.push_back(
        {nome, std::string(std::istreambuf_iterator<char>(conteudo), std::istreambuf_iterator<char>())});
}

void DFeMailSender::AddAttachmentFile(const std::string& arquivo)
{
    message_.attachments.push_back(AnexoDoArquivo(QFile::decodeName(arquivo.c_str())));
}

void DFeMailSender::AddCC(const std::string& endereco) { message_.cc.push_back(endereco); }

void DFeMailSender::AddBCC(const std::string& endereco) { message_.bcc.push_back(endereco); }

void DFeMailSender::AddReplyTo(const std::string& endereco) { message_.replyTo.push_back(endereco); }

void DFeMailSender::Send()
{
    const qvmail::MailServer servidor = ServidorSmtpConfigurado();
    RemetenteConfigurado(message_);
    TransporteEmail().send(servidor, message_);
}
