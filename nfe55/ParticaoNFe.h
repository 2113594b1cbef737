#pragma once
// A document above the 500 items a note may hold split in two: a new
// unsent document with the same header receives the items after the 500th,
// freight and other expenses follow the moved items' shares, and both
// documents' totals are recomputed, so together they add up to the source.

// The most items one NF-e holds.
inline constexpr int kMaximoItensNFe = 500;

enum class ResultadoParticao {
    Particionada, // the new document holds the items after the 500th
    DentroDoLimite, // 500 items or fewer: nothing written
    JaEmitida, // sent, cancelled or voided: its items match an issued note
    Inexistente, // no such document
};

struct ParticaoNFe {
    ResultadoParticao resultado = ResultadoParticao::Inexistente;
    int novo = 0; // the new document's `numero`
};

// Splits the document `numero` in one transaction: the source recomputed
// (items numbered 1..n), a new header copied from it (every column but the
// identity, status, key, protocol, file names and the note number; `numero`
// from the engine, `cNF` from the next movement number), the items above the
// 500th moved to it renumbered from 1, the freight and other expenses of the
// moved items' shares moved with them, and both documents recomputed. A
// database error rolls everything back and reaches the caller.
ParticaoNFe ParticionarNFe(int numero);
