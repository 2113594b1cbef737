#pragma once
// A mail transport that keeps what it was given, for the tests of the
// component's and the notes' mail.
#include "fiscal/base/DFeMail.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

class CorreioGravado : public qvfiscal::TDFeMail {
public:
    std::vector<std::pair<std::string, std::string>> anexos; // name, content
    std::vector<std::string> arquivos;
    int envios = 0;
    void Clear() override {}
    void AddAddress(const std::string&) override {}
    void SetSubject(const std::string&) override {}
    void SetBody(const std::string&) override {}
    void SetAltBody(const std::string&) override {}
    void ClearAttachments() override {}
    void AddAttachment(std::istream& conteudo, const std::string& nome) override
    {
        std::ostringstream s;
        s << conteudo.rdbuf();
        anexos.emplace_back(nome, s.str());
    }
    void AddAttachmentFile(const std::string& arquivo) override { arquivos.push_back(arquivo); }
    void AddCC(const std::string&) override {}
    void AddBCC(const std::string&) override {}
    void AddReplyTo(const std::string&) override {}
    void Send() override { ++envios; }
};

} // namespace qvtest
