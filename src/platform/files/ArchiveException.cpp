/*
 * Builds the exception, keeping UTF-8 bytes for what() to point at.
 */
#include "ArchiveException.h"

// m_what is made from m_message, as the parameter has been moved from; m_message must stay
// declared first.
CArchiveException::CArchiveException(Cause cause, QString message)
    : m_cause(cause), m_message(std::move(message)), m_what(m_message.toUtf8()) {}
