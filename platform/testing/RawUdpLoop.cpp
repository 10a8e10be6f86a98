/*
 * Sends datagrams to itself over the loopback interface without ever blocking. Open must succeed
 * first, because it creates both sockets and records the receiver's port, which Send uses as its
 * destination. Send and Receive each return how many datagrams got through their side.
 */
#include "platform/testing/RawUdpLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NPlatform
{
namespace
{
int OpenLoopbackSocket(std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return -1;
    }
    // The port stays 0, which lets the system pick a free one; getsockname then reports which it
    // was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}
} // namespace

CRawUdpLoop::~CRawUdpLoop()
{
    if (Sender_ >= 0)
    {
        ::close(Sender_);
    }
    if (Receiver_ >= 0)
    {
        ::close(Receiver_);
    }
}

// If only one socket opens the result is false, and the destructor closes the one that did.
bool CRawUdpLoop::Open()
{
    std::uint16_t senderPort = 0;
    Sender_ = OpenLoopbackSocket(senderPort);
    Receiver_ = OpenLoopbackSocket(ReceiverPort_);
    return Sender_ >= 0 && Receiver_ >= 0;
}

int CRawUdpLoop::Send(const std::uint8_t* data, std::size_t size, int count)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(ReceiverPort_);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int sent = 0;
    for (int i = 0; i < count; ++i)
    {
        // A datagram the socket cannot take at once is not retried, only left out of the count, so
        // the result may be below count.
        if (::sendto(Sender_, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
            ssize_t(size))
        {
            ++sent;
        }
    }
    return sent;
}

int CRawUdpLoop::Receive(std::uint8_t* buffer, std::size_t capacity, int count)
{
    int received = 0;
    while (received < count)
    {
        // recvfrom overwrites length, so it is set afresh for each datagram.
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // An empty queue makes the non-blocking call return -1, which ends the loop, as does any
        // other error. Each datagram is written at the start of the buffer, so afterwards it holds
        // the last one, cut to capacity if longer.
        if (::recvfrom(Receiver_, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from),
                       &length) < 0)
        {
            break;
        }
        ++received;
    }
    return received;
}
} // namespace NPlatform
