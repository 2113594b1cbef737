#pragma once
// What the base component needs of a mail transport to send a document.
// The program's mail layer implements it; tests use a recording fake.
#include <istream>
#include <string>

namespace qvfiscal {

class TDFeMail {
public:
    virtual ~TDFeMail() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const std::string& endereco) = 0;
    virtual void SetSubject(const std::string& assunto) = 0;
    virtual void SetBody(const std::string& html) = 0;
    virtual void SetAltBody(const std::string& texto) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(std::istream& conteudo, const std::string& nome) = 0;
    virtual void AddAttachmentFile(const std::string& arquivo) = 0;
    virtual void AddCC(const std::string& endereco) = 0;
    virtual void AddBCC(const std::string& endereco) = 0;
    virtual void AddReplyTo(const std::string& endereco) = 0;
    virtual void Send() = 0;
};

} // namespace qvfiscal
