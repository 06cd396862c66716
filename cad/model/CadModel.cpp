// Canvas model: settings, construction, view maths and file formats.
