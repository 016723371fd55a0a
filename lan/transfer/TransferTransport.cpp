/*
 * Routes one message by kind: TCP text, then a non-empty binary datagram with its length, else UDP
 * text.
 */
#include "lan/transfer/TransferTransport.h"

#include "lan/Main_Form.h"

void LanTransferTransport::send(const QString &ip, const TransferMessage &message)
{
    if (message.transport == TransferMessage::Transport::Tcp)
        m_kivo.DirectTCPMessage(ip, message.text);
    else if (message.isBinary())
        m_kivo.DoSend(message.binary, int(message.binary.size()), ip);
    else
        m_kivo.DirectUDPIPMessage(message.text, ip);
}
