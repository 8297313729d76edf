#pragma once

namespace engine::online {

// Whether the machine has a way out: an interface that is up and running, not loopback, with an
// IPv4 or IPv6 address. It says nothing about whether the internet answers.
bool MachineHasNetwork();

}  // namespace engine::online
