#pragma once
// The hooks a room leaves for a later one to fill at start-up (a screen it
// opens, a printer it prints on), each with whether it is filled. Every room
// lists its own in one header (`GanchosDo...()`), next to where they are
// kept, and the start-up checks them all after the installers ran: a hook
// nobody filled stops the start with its name, instead of leaving a button
// that answers nothing.
#include <QString>
#include <QStringList>

#include <vector>

struct Gancho {
    QString nome;
    bool preenchido = false;
};
using ListaDeGanchos = std::vector<Gancho>;

// The names of the hooks of `lista` that are empty.
inline QStringList GanchosVazios(const ListaDeGanchos& lista)
{
    QStringList vazios;
    for (const Gancho& g : lista)
        if (!g.preenchido)
            vazios << g.nome;
    return vazios;
}

// `lista` with `mais` appended.
inline void JuntarGanchos(ListaDeGanchos& lista, const ListaDeGanchos& mais)
{
    lista.insert(lista.end(), mais.begin(), mais.end());
}
