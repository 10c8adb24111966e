#pragma once

typedef struct _object PyObject;

namespace zubo::collision {

class BulletVehicle;

// collision.vehicle: a model made a ray-cast car. One script object per vehicle, which owns it; the
// vehicle detaches it if it goes first (its model goes). Main thread, under the interpreter lock.
bool AddVehicleType(PyObject* module);
// The held vehicle of a collision.vehicle; null for anything else and once the vehicle went.
BulletVehicle* VehicleOfScript(PyObject* object);
// The vehicle's script object (a new reference), or None.
PyObject* ExistingVehicleScript(BulletVehicle* vehicle);

}  // namespace zubo::collision
