// Not built yet: the SDL window layer.
