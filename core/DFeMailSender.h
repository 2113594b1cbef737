#pragma once
// The fiscal component's mail link (`enviador_email`): what TQvNFe asks of a
// mail component (recipients, subject, HTML, attachments, Send) carried out
// through the program's mail transport with the shop's SMTP account.
#include "fiscal/base/DFeMail.h"
#include "platform/mail/MailTransport.h"

class DFeMailSender : public qvfiscal::TDFeMail {
public:
    void Clear() override;
    void AddAddress(const std::string& endereco) override;
    void SetSubject(const std::string& assunto) override;
    void SetBody(const std::string& html) override;
    void SetAltBody(const std::string& texto) override;
    void ClearAttachments() override;
    void AddAttachment(std::istream& conteudo, const std::string& nome) override;
    void AddAttachmentFile(const std::string& arquivo) override;
    void AddCC(const std::string& endereco) override;
    void AddBCC(const std::string& endereco) override;
    void AddReplyTo(const std::string& endereco) override;
    // Sends with the settings as they are now; raises qvmail::MailError.
    void Send() override;

    const qvmail::MailMessage& message() const { return message_; }

private:
    qvmail::MailMessage message_;
};
