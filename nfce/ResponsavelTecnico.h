#pragma once
// The technical responsible for the program (its maker) on every note of
// both models, from the shop's settings (`confignf.RespTec_*`): the group
// infRespTec with the maker's CNPJ, contact, e-mail and phone, and, where
// the shop's state gave the maker a CSRT, its id and the digest of the code
// with the note's key (the code itself never leaves the settings). Empty
// settings (no CNPJ) leave the group out.
namespace qvfiscal {
class TQvNFe;
struct TNFe;
} // namespace qvfiscal

void ResponsavelTecnicoNaNota(qvfiscal::TQvNFe& componente, qvfiscal::TNFe& nota);
