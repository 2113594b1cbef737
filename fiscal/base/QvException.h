#pragma once
// Exceptions of the fiscal-document engine. Every one carries a Portuguese
// message for the operator; the class tells callers what kind of failure it is.
#include <stdexcept>
#include <string>

namespace qvfiscal {

// Base of every exception of our components (code tables raise it directly).
class EQvException : public std::runtime_error {
public:
    explicit EQvException(const std::string& msg) : std::runtime_error(msg) {}
    // The integer of the old two-argument constructor is ignored.
    EQvException(const std::string& msg, int /*dummy*/) : std::runtime_error(msg) {}
    std::string Message() const { return what(); }
};

// Failures of the fiscal-document layer.
class EQvDFeException : public EQvException {
public:
    using EQvException::EQvException;
    static EQvDFeException CreateDef(const std::string& msg, int = 0) { return EQvDFeException(msg); }
};

// A certificate was found but its private key cannot be used.
class EQvDFeExceptionNoPrivateKey : public EQvDFeException {
public:
    using EQvDFeException::EQvDFeException;
};

// A web-service exchange ran out of time ("Connection Time Out").
class EQvDFeExceptionTimeOut : public EQvDFeException {
public:
    using EQvDFeException::EQvDFeException;
};

// The road to a web service is wrongly set up: the services list names no
// real server, the server's name is unknown, a certificate is refused by
// either side or has expired. Not an outage: sending again, or issuing the
// note offline, would not help; the message names the service and the cause.
class EQvDFeExceptionConfiguracao : public EQvDFeException {
public:
    using EQvDFeException::EQvDFeException;
};

// Failures of the NF-e component, its note collection and its print and
// mail links.
class EQvNFeException : public EQvDFeException {
public:
    using EQvDFeException::EQvDFeException;
};

// A text or value that does not convert to the wanted type (numbers, dates,
// Booleans read from documents or passed to the typed writers).
class EQvConvertError : public EQvException {
public:
    using EQvException::EQvException;
};

// Failures of the XML document object model.
class EQvXmlException : public EQvException {
public:
    using EQvException::EQvException;
};

// An index outside an owning list ("List index out of bounds (5)").
class EListError : public EQvException {
public:
    using EQvException::EQvException;
    static EListError IndiceForaDosLimites(long long indice)
    {
        return EListError("List index out of bounds (" + std::to_string(indice) + ")");
    }
};

} // namespace qvfiscal
