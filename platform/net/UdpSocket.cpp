#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NPlatform
{
CUdpSocket::~CUdpSocket()
{
    Close();
}

EOpenResult CUdpSocket::Open(std::uint16_t port, int& errorNumber)
{
    Close();
    // Non-blocking from the start: a receive on the main thread must never wait, not even
    // when a later step of opening fails.
    Socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Socket_ < 0)
    {
        errorNumber = errno;
        return EOpenResult::CreateFailed;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // No SO_REUSEADDR: a second instance on the same machine must fail here rather than
    // share the port and steal the first one's datagrams.
    if (::bind(Socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
    {
        errorNumber = errno;
        Close();
        return EOpenResult::BindFailed;
    }
    const int on = 1;
    if (::setsockopt(Socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    {
        errorNumber = errno;
        Close();
        return EOpenResult::BroadcastFailed;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    Port_ = port;
    if (::getsockname(Socket_, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
    {
        Port_ = ntohs(bound.sin_port);
    }
    errorNumber = 0;
    return EOpenResult::Opened;
}

bool CUdpSocket::SendTo(Ipv4Address address, std::uint16_t port, const std::uint8_t* data,
                        std::size_t size, int& errorNumber)
{
    if (Socket_ < 0)
    {
        errorNumber = EBADF;
        return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address; // already in s_addr layout
    const ssize_t sent =
        ::sendto(Socket_, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0)
    {
        errorNumber = errno;
        return false;
    }
    return true;
}

EReceiveResult CUdpSocket::Receive(std::uint8_t* buffer, std::size_t capacity,
                                   SReceivedDatagram& from, int& errorNumber)
{
    if (Socket_ < 0)
    {
        errorNumber = EBADF;
        return EReceiveResult::Failed;
    }
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    // MSG_TRUNC: Linux cuts an oversized datagram to the buffer silently; this flag makes the
    // call return the datagram's true length, so the reader can refuse it.
    const ssize_t length = ::recvfrom(Socket_, buffer, capacity, MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (length < 0)
    {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        {
            return EReceiveResult::Nothing;
        }
        errorNumber = errno;
        return EReceiveResult::Failed;
    }
    from.Length = static_cast<std::size_t>(length);
    from.Source = source.sin_addr.s_addr;
    from.SourcePort = ntohs(source.sin_port);
    return EReceiveResult::Datagram;
}

void CUdpSocket::Close()
{
    if (Socket_ >= 0)
    {
        ::close(Socket_);
    }
    Socket_ = -1;
    Port_ = 0;
}
} // namespace NPlatform
