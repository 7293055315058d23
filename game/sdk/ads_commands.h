#pragma once
// The automation driver's control of the ads SDK stand-in:
//
//   {"cmd":"ads"}                          the SDK's state and the load requests since the last ask
//   {"cmd":"ads","fill":0.5,"delay":1}     the fill rate (0 to 1) and the load delay (seconds)
//   {"cmd":"ads","fail":4}                 the next 4 loads fail
//   {"cmd":"ads","finish":true}            the showing video reaches its end (the reward)
//   {"cmd":"ads","close":true}             the viewer closes the showing ad
//
// Settings may be combined in one line; every answer carries the state after them. No answer
// holds an application or ad unit id.

namespace kx {
class Automation;
}
class AdsSdk;

void AddAdsCommands(kx::Automation& automation, AdsSdk& sdk);
