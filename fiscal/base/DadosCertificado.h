/*
 * Holds certificate records and the list that owns them. A record is mostly plain storage, but the
 * two name setters also fill other fields, so the order of calls matters when a derived field is
 * to be replaced. The list keeps each record behind its own pointer and hands out references to
 * it.
 */
#pragma once
// The data of one certificate (holder, CNPJ, authority, serial, validity)
// and the list a certificate store is read into.
#include "fiscal/base/DFeSSLTypes.h"
#include "fiscal/base/DateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

// Plain copyable data: it holds no certificate handle or key, only texts, dates and the type.
class TDadosCertificado {
public:
    const std::string& ThumbPrint() const { return FThumbPrint; }
    void SetThumbPrint(const std::string& v) { FThumbPrint = v; }
    const std::string& Certificadora() const { return FCertificadora; }
    // Call this after SetIssuerName, because a new issuer name overwrites the value.
    void SetCertificadora(const std::string& v) { FCertificadora = v; }
    const std::string& CNPJ() const { return FCNPJ; }
    // Stored without validation, unlike the value derived from the subject, and replaced when a
    // new subject name is set.
    void SetCNPJ(const std::string& v) { FCNPJ = v; }
    TDateTime DataVenc() const { return FDataVenc; }
    void SetDataVenc(TDateTime v) { FDataVenc = v; }
    TDateTime DataInicioValidade() const { return FDataInicioValidade; }
    void SetDataInicioValidade(TDateTime v) { FDataInicioValidade = v; }
    const std::string& IssuerName() const { return FIssuerName; }
    // Also derives Certificadora.
    void SetIssuerName(const std::string& v);
    const std::string& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const std::string& v) { FNumeroSerie = v; }
    const std::string& RazaoSocial() const { return FRazaoSocial; }
    void SetRazaoSocial(const std::string& v) { FRazaoSocial = v; }
    const std::string& SubjectName() const { return FSubjectName; }
    // Also derives RazaoSocial and CNPJ.
    void SetSubjectName(const std::string& v);
    TSSLTipoCertificado Tipo() const { return FTipo; }
    void SetTipo(TSSLTipoCertificado v) { FTipo = v; }
    const std::string& DERBase64() const { return FDERBase64; }
    void SetDERBase64(const std::string& v) { FDERBase64 = v; }

    // Empties everything but ThumbPrint and DataInicioValidade.
    void Clear();

    // These three depend only on their argument, so they also work without a record; each returns
    // an empty text when there is no "CN=".
    static std::string GetRazaoSocialFromSubjectName(const std::string& subject);
    static std::string GetCNPJFromSubjectName(const std::string& subject);
    static std::string GetCertificadoraFromIssuerName(const std::string& issuer);

private:
    std::string FThumbPrint, FCertificadora, FCNPJ, FIssuerName, FNumeroSerie, FRazaoSocial, FSubjectName, FDERBase64;
    // Zero stands for a date that is not set.
    TDateTime FDataVenc = 0, FDataInicioValidade = 0;
    TSSLTipoCertificado FTipo = TSSLTipoCertificado::tpcDesconhecido;
};

// Owning list of certificate records.
class TListaCertificados {
public:
    // The reference stays valid while the list grows, since only the pointers move; Clear ends it.
    TDadosCertificado& New();
    // Takes ownership and returns the new item's index. The item must not be null, because
    // indexing dereferences it.
    int Add(std::unique_ptr<TDadosCertificado> item);
    int Count() const { return static_cast<int>(items_.size()); }
    // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned value
    // and throws as well.
    TDadosCertificado& operator[](int i) { return *items_.at(static_cast<std::size_t>(i)); }
    const TDadosCertificado& operator[](int i) const { return *items_.at(static_cast<std::size_t>(i)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> items_;
};

} // namespace qvfiscal
